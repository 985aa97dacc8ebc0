/*
 * Searches PATH for a chooser and runs a program with its standard output captured through a pipe.
 * runProgram reads that pipe to its end before it waits for the child, so it blocks the caller
 * until the program is done.
 */
#include "ChildProcess.h"

#include "../UniqueFd.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::detail {

namespace {

// Enough for many chosen paths; a longer answer is not trusted.
constexpr size_t kMaxAnswerBytes = 256 * 1024;

// The executable `name` in a folder of PATH, or empty.
std::string findOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string_view rest = path == nullptr ? "" : path;
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        // The last entry has no colon and empties the rest, which ends the loop:
        // "/usr/bin:bin:/opt" tries /usr/bin, skips bin, tries /opt and stops.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (folder.empty() || folder[0] != '/')
            continue;  // relative entries would depend on the working folder
        std::string candidate = std::string(folder) + "/" + name;
        struct stat info {};
        // Folders can carry the execute bit too, so the regular file test is needed beside X_OK.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

} // namespace

std::optional<ChooserProgram> findChooser()
{
    if (std::string zenity = findOnPath("zenity"); !zenity.empty())
        return ChooserProgram{std::move(zenity), Chooser::Zenity};
    if (std::string kdialog = findOnPath("kdialog"); !kdialog.empty())
        return ChooserProgram{std::move(kdialog), Chooser::Kdialog};
    return std::nullopt;
}

bool runProgram(const std::string& program, std::vector<std::string> args, std::string& output)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    UniqueFd readEnd(pipeEnds[0]);
    UniqueFd writeEnd(pipeEnds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The duplicate on descriptor 1 survives the exec, while both original pipe ends close through
    // O_CLOEXEC.
    posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The pointers lead into args, which must stay unchanged until the spawn. args[0] is the name
    // the child sees; the file started is program, with no PATH search.
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    // The parent's write end must close first, or read would never report the end of the output.
    writeEnd.reset();
    bool tooLong = false;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(readEnd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        if (output.size() + static_cast<size_t>(got) > kMaxAnswerBytes)
            tooLong = true;  // read on, so the child is never stuck writing
        else
            output.append(buffer, static_cast<size_t>(got));
    }
    int status = 0;
    // Reaps the child, so no zombie stays behind, and retries when a signal interrupts the wait.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return !tooLong && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace platform::detail
