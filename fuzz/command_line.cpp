// Feeds arbitrary bytes to the command-line walk as the program's
// arguments (split at NUL bytes), as any caller can start the program. Every
// argument after the program reaches ParseParam once, flagged exactly when
// it begins with '-', with `last` on the last one only; the file name is
// the first argument that is no flag and not empty.

#include <platform/WinApp.h>

#include "support/FuzzHome.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxArguments = 64;

struct Param {
    std::string text;
    bool flag;
    bool last;
};

class RecordingInfo : public CCommandLineInfo {
public:
    void ParseParam(LPCSTR param, BOOL flag, BOOL last) override
    {
        params.push_back({param, flag != FALSE, last != FALSE});
        CCommandLineInfo::ParseParam(param, flag, last);
    }
    std::vector<Param> params;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzHome home;
    static CWinApp app("fuzz");
    std::vector<std::string> arguments{"program"};
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start <= text.size() && arguments.size() < kMaxArguments;) {
        const size_t end = std::min(text.find('\0', start), text.size());
        arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    platform::setCommandLine(static_cast<int>(arguments.size()), argv.data());
    RecordingInfo info;
    app.ParseCommandLine(info);
    if (info.params.size() + 1 != arguments.size())
        std::abort();
    std::string fileName;
    for (size_t i = 0; i < info.params.size(); ++i) {
        const Param& param = info.params[i];
        const bool flag = !arguments[i + 1].empty() && arguments[i + 1][0] == '-';
        if (param.flag != flag || param.last != (i + 1 == info.params.size()))
            std::abort();
        if (!flag && fileName.empty())
            fileName = param.text;
    }
    if (fileName != static_cast<LPCSTR>(info.m_strFileName))
        std::abort();
    return 0;
}
