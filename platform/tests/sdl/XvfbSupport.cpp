#include "XvfbSupport.h"

#include "src/WindowBackend.h"

#include <cstdlib>
#include <cstring>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

void XvfbTest::SetUp()
{
    // The back-end is chosen on first use, which comes after this.
    setenv("KULISSE_BACKEND", "sdl", 1);
    if (std::strcmp(platform::detail::windowBackend().name(), "sdl") == 0)
        return;
    const char* display = std::getenv("DISPLAY");
    if (std::getenv("CI") != nullptr)
        FAIL() << "the SDL back-end could not start on DISPLAY=" << (display != nullptr ? display : "");
    GTEST_SKIP() << "no X display for the SDL back-end";
}

int runProgram(const std::vector<std::string>& arguments, std::string* output)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    if (output != nullptr)
        *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string findVisibleWindow(const std::string& title)
{
    // A window destroyed while xdotool walks the tree makes it fail: try again.
    constexpr int kAttempts = 5;
    std::string found;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (runProgram({"xdotool", "search", "--sync", "--onlyvisible", "--name", title}, &found) == 0)
            return found.substr(0, found.find('\n'));
    }
    return {};
}

std::string pixelAt(const std::string& xWindow, int x, int y)
{
    std::string colour;
    if (runProgram({KULISSE_X11_PROBE, "pixel", xWindow, std::to_string(x), std::to_string(y)}, &colour) != 0)
        return {};
    return colour.substr(0, colour.find('\n'));
}

std::string waitForTitledWindow(const std::string& title)
{
    constexpr int kAttempts = 400;
    std::string found;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (runProgram({KULISSE_X11_PROBE, "find", title}, &found) == 0)
            return found.substr(0, found.find('\n'));
        std::this_thread::sleep_for(kPatience / kAttempts);
    }
    return {};
}
