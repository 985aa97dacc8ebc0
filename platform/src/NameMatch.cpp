#include "NameMatch.h"

#include <platform/TextCodec.h>

#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace platform::detail {
namespace {

bool isAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool equalFolded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldChar(a[i]) != foldChar(b[i]))
            return false;
    return true;
}

// Greedy matching with one resume point: linear in the name for each '*',
// so hostile patterns cannot make it explode.
bool wildcardMatch(std::string_view pattern, std::string_view name)
{
    size_t p = 0;
    size_t n = 0;
    size_t resumePattern = std::string_view::npos;
    size_t retryName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            resumePattern = ++p;
            retryName = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || foldChar(pattern[p]) == foldChar(name[n]))) {
            ++p;
            ++n;
        } else if (resumePattern != std::string_view::npos) {
            p = resumePattern;
            n = ++retryName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

} // namespace

bool entryNameToCp1252(std::string_view utf8, std::string& cp1252)
{
    if (isAscii(utf8)) {
        cp1252.assign(utf8);
        return true;
    }
    cp1252 = utf8ToCp1252(utf8);
    return cp1252ToUtf8(cp1252) == utf8;
}

bool sameNameIgnoringCase(std::string_view entryUtf8, std::string_view name)
{
    if (isAscii(entryUtf8))
        return equalFolded(entryUtf8, name);
    std::string converted;
    return entryNameToCp1252(entryUtf8, converted) && equalFolded(converted, name);
}

bool matchesFindPattern(std::string_view pattern, std::string_view name)
{
    if (wildcardMatch(pattern, name))
        return true;
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*"
        && wildcardMatch(pattern.substr(0, pattern.size() - 2), name);
}

bool hasWildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

bool findEntryIgnoringCase(const std::string& folder, std::string_view name, std::string& found)
{
    const std::string exact = folder + (folder.ends_with('/') ? "" : "/") + cp1252ToUtf8(name);
    struct stat info;
    if (lstat(exact.c_str(), &info) == 0) {
        found = exact.substr(exact.rfind('/') + 1);
        return true;
    }
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return false;
    bool any = false;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view entryName = entry->d_name;
        if (entryName == "." || entryName == "..")
            continue;
        if ((!any || entryName < found) && sameNameIgnoringCase(entryName, name)) {
            found.assign(entryName);
            any = true;
        }
    }
    return any;
}

} // namespace platform::detail
