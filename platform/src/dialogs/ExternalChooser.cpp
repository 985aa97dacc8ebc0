// The file dialog's external chooser: the arguments of `zenity` or
// `kdialog` for a request, and the answer read back.

#include "ChildProcess.h"
#include "FileChooser.h"

#include <platform/TextCodec.h>
#include <platform/WinPath.h>

#include <iterator>

namespace platform::detail {

namespace {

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

} // namespace

std::optional<FileDialogAnswer> askExternalChooser(const FileDialogRequest& request)
{
    const bool multiple = (request.flags & OFN_ALLOWMULTISELECT) != 0;
    const std::optional<ChooserProgram> chooser = findChooser();
    if (!chooser)
        return std::nullopt;
    std::string output;
    if (!runProgram(chooser->path,
                    chooser->kind == Chooser::Zenity ? zenityArguments(request, multiple)
                                                     : kdialogArguments(request, multiple),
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
