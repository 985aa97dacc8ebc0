// Feeds arbitrary bytes to the reader of an external file chooser's answer,
// as the chooser program writes it: the first byte says whether the dialog
// allows a multiple choice, the rest is the program's output. Choosers
// write absolute paths; a line that is not one is taken to lie in the
// private home that is drive C:, so the fuzz reaches files on a drive. An
// answer has one Windows path for every line that is not empty, more than
// one only for a multiple choice, and each maps to a Linux path and back to
// itself.

#include "../platform/src/dialogs/FileChooser.h"

#include <platform/WinPath.h>

#include "support/FuzzHome.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace platform::detail;

namespace {

// The output with the home folder put before every line that is not empty
// and not absolute.
std::string inHome(const std::string& home, const std::string& output)
{
    std::string result;
    for (size_t start = 0; start < output.size();) {
        const size_t end = std::min(output.find('\n', start), output.size());
        if (end > start && output[start] != '/')
            result += home + "/";
        result.append(output, start, end - start + (end < output.size() ? 1 : 0));
        start = end + 1;
    }
    return result;
}

size_t linesIn(const std::string& output)
{
    size_t lines = 0;
    for (size_t start = 0; start < output.size();) {
        const size_t end = std::min(output.find('\n', start), output.size());
        lines += end > start ? 1 : 0;
        start = end + 1;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzHome home;
    if (size == 0 || size > (1u << 16))
        return 0;
    const bool multiple = (data[0] & 1) != 0;
    const std::string output = inHome(home.home(), std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    const auto answer = chooserAnswer(output, multiple);
    if (!answer)
        return 0;
    if (answer->pathName.empty() || (!multiple && !answer->morePaths.empty()) ||
        1 + answer->morePaths.size() != linesIn(output))
        std::abort();
    std::vector<std::string> paths{answer->pathName};
    paths.insert(paths.end(), answer->morePaths.begin(), answer->morePaths.end());
    for (const std::string& path : paths) {
        std::string linuxForm;
        std::string again;
        if (!platform::linuxPath(path.c_str(), linuxForm) || !platform::windowsPath(linuxForm.c_str(), again) ||
            again != path)
            std::abort();
    }
    return 0;
}
