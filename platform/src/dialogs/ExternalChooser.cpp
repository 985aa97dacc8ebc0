// Runs `zenity` or `kdialog` as a child process with an argument vector:
// texts are handed over as they are, so no character of a title or filter
// is ever read by a shell.

#include "FileChooser.h"

#include <platform/TextCodec.h>
#include <platform/WinPath.h>

#include "../UniqueFd.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::detail {

namespace {

// Enough for many chosen paths; a longer answer is not trusted.
constexpr size_t kMaxAnswerBytes = 256 * 1024;

enum class Chooser { Zenity, Kdialog };

// The executable `name` in a folder of PATH, or empty.
std::string findOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string_view rest = path == nullptr ? "" : path;
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (folder.empty() || folder[0] != '/')
            continue;  // relative entries would depend on the working folder
        std::string candidate = std::string(folder) + "/" + name;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// The Linux form of the folder and file name the dialog starts with; the
// folder ends with '/' so choosers open it rather than select it.
std::string startPath(const FileDialogRequest& request)
{
    std::string folder;
    if (!request.initialDir.empty() && linuxPath(request.initialDir.c_str(), folder) && folder.back() != '/')
        folder += '/';
    return folder + cp1252ToUtf8(request.fileName);
}

// "*.txt;*.doc" as the space-separated list both choosers take.
std::string patternList(const std::string& patterns)
{
    std::string list = cp1252ToUtf8(patterns);
    for (char& c : list)
        if (c == ';')
            c = ' ';
    return list;
}

std::vector<std::string> zenityArguments(const FileDialogRequest& request, bool multiple)
{
    std::vector<std::string> args{"zenity", "--file-selection"};
    if (!request.open) {
        args.emplace_back("--save");
        if ((request.flags & OFN_OVERWRITEPROMPT) != 0)
            args.emplace_back("--confirm-overwrite");
    }
    if (multiple) {
        args.emplace_back("--multiple");
        args.emplace_back("--separator=\n");
    }
    if (!request.title.empty())
        args.push_back("--title=" + cp1252ToUtf8(request.title));
    if (const std::string start = startPath(request); !start.empty())
        args.push_back("--filename=" + start);
    for (size_t i = 0; i + 1 < request.filters.size(); i += 2)
        args.push_back("--file-filter=" + cp1252ToUtf8(request.filters[i]) + " | " + patternList(request.filters[i + 1]));
    return args;
}

std::vector<std::string> kdialogArguments(const FileDialogRequest& request, bool multiple)
{
    std::vector<std::string> args{"kdialog"};
    if (!request.title.empty()) {
        args.emplace_back("--title");
        args.push_back(cp1252ToUtf8(request.title));
    }
    if (multiple) {
        args.emplace_back("--multiple");
        args.emplace_back("--separate-output");
    }
    args.emplace_back(request.open ? "--getopenfilename" : "--getsavefilename");
    const std::string start = startPath(request);
    args.push_back(start.empty() ? "." : start);
    std::string filters;
    for (size_t i = 0; i + 1 < request.filters.size(); i += 2) {
        if (!filters.empty())
            filters += '\n';
        filters += patternList(request.filters[i + 1]) + "|" + cp1252ToUtf8(request.filters[i]);
    }
    if (!filters.empty())
        args.push_back(filters);
    return args;
}

// Runs the program and collects what it writes to standard output; false
// when it cannot start, exits other than with 0 or writes too much.
bool runChooser(const std::string& program, std::vector<std::string> args, std::string& output)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    UniqueFd readEnd(pipeEnds[0]);
    UniqueFd writeEnd(pipeEnds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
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
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return !tooLong && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

std::optional<FileDialogAnswer> askExternalChooser(const FileDialogRequest& request)
{
    const bool multiple = (request.flags & OFN_ALLOWMULTISELECT) != 0;
    std::string program = findOnPath("zenity");
    Chooser chooser = Chooser::Zenity;
    if (program.empty()) {
        program = findOnPath("kdialog");
        chooser = Chooser::Kdialog;
    }
    if (program.empty())
        return std::nullopt;
    std::string output;
    if (!runChooser(program,
                    chooser == Chooser::Zenity ? zenityArguments(request, multiple) : kdialogArguments(request, multiple),
                    output))
        return std::nullopt;
    return chooserAnswer(output, multiple);
}

std::optional<FileDialogAnswer> chooserAnswer(const std::string& output, bool multiple)
{
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        if (end > start) {
            const std::string line = output.substr(start, end - start);
            std::string windows;
            // No Linux path holds a NUL: such a line names no file.
            if (line.find('\0') != std::string::npos || !windowsPath(line.c_str(), windows))
                return std::nullopt;  // a file the engine could not name
            paths.push_back(std::move(windows));
        }
        start = end + 1;
    }
    if (paths.empty() || (!multiple && paths.size() > 1))
        return std::nullopt;
    FileDialogAnswer answer;
    answer.pathName = std::move(paths.front());
    answer.morePaths.assign(std::make_move_iterator(paths.begin() + 1), std::make_move_iterator(paths.end()));
    return answer;
}

} // namespace platform::detail
