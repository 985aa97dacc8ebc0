/*
 * Starts outside programs and turns their output into window ids, colours and pixel arrays for the
 * SDL tests. Each query goes through runProgram, which returns only once the child has ended, and
 * its text is used only when the exit status is 0. waitForCapture565 sits on top: it repeats step,
 * capture and comparison, and looks the window up again when a capture fails. The fixture's SetUp
 * settles first whether the SDL back-end runs at all.
 */
#include "XvfbSupport.h"

#include "src/WindowBackend.h"

#include <testsupport/Rgb565.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

void XvfbTest::SetUp()
{
    // The back-end is chosen on first use, which comes after this.
    setenv("KULISSE_BACKEND", "sdl", 1);
    if (std::strcmp(platform::detail::windowBackend().name(), "sdl") == 0)
        return;
    const char* display = std::getenv("DISPLAY");
    // Only the presence of CI counts, not its value. FAIL returns from SetUp, so the skip below is
    // not reached then.
    if (std::getenv("CI") != nullptr)
        FAIL() << "the SDL back-end could not start on DISPLAY=" << (display != nullptr ? display : "");
    GTEST_SKIP() << "no X display for the SDL back-end";
}

int runProgram(const std::vector<std::string>& arguments, std::string* output)
{
    // The output goes to a file, not a pipe: SDL shows a message box in a
    // process it forks, which inherits every descriptor open at that moment
    // and would hold a pipe's writing end open, so reading the pipe to its
    // end would wait for the box to close.
    const int outputFile = memfd_create("program-output", MFD_CLOEXEC);
    if (outputFile < 0)
        return -1;
    // These pointers borrow the strings in `arguments`. The array is built before the fork, so the
    // child has nothing to allocate before execvp.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The duplicate does not inherit the close-on-exec flag, so standard output survives
        // execvp while the original descriptor closes.
        dup2(outputFile, STDOUT_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // The check on `child` comes first because waitpid with -1, a failed fork's result, would wait
    // for any child.
    const bool ended = child > 0 && waitpid(child, &status, 0) == child;
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    // Parent and child share one file offset, which the child's writing left at the end; without
    // the rewind nothing would be read.
    if (ended && lseek(outputFile, 0, SEEK_SET) == 0) {
        while ((got = read(outputFile, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(got));
    }
    close(outputFile);
    if (!ended)
        return -1;
    if (output != nullptr)
        *output = text;
    // A program that could not be started gives 127, one killed by a signal -1.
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

bool captureWindow(const std::string& xWindow, int& width, int& height, std::vector<uint32_t>& pixels)
{
    std::string text;
    if (runProgram({KULISSE_X11_PROBE, "capture", xWindow}, &text) != 0)
        return false;
    std::istringstream in(text);
    std::string row;
    if (!(in >> width >> height) || width <= 0 || height <= 0)
        return false;
    pixels.clear();
    while (in >> row) {
        // Six hex digits make one pixel, with no separator: "ff000000ff00" gives 0xff0000 and
        // 0x00ff00. A shorter remainder is dropped, and the count below then shows the gap.
        for (size_t i = 0; i + 6 <= row.size(); i += 6)
            pixels.push_back(static_cast<uint32_t>(std::stoul(row.substr(i, 6), nullptr, 16)));
    }
    return pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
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

bool waitForCapture565(std::string& xWindow, const std::string& title, int width, int height,
                       const std::function<bool(const std::vector<uint16_t>&)>& matches,
                       const std::function<void()>& step)
{
    const auto until = std::chrono::steady_clock::now() + kPatience;
    std::vector<uint32_t> pixels;
    std::vector<uint16_t> shown;
    while (std::chrono::steady_clock::now() < until) {
        if (step)
            step();
        int w = 0;
        int h = 0;
        if (!captureWindow(xWindow, w, h, pixels)) {
            // `xWindow` is the caller's variable, so the caller also ends up with the new id; a
            // failed lookup keeps the old one.
            const std::string found = findVisibleWindow(title);
            if (!found.empty())
                xWindow = found;
            continue;
        }
        shown.resize(pixels.size());
        // For example 0xFF8040 becomes 31, 32, 8, which is 0xFC08.
        for (size_t i = 0; i < pixels.size(); ++i)
            shown[i] = to565(pixels[i]);
        // The size is compared first, so `matches` can index width * height pixels.
        if (w == width && h == height && matches(shown))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}
