// Feeds arbitrary bytes to the medium key file reader, as a "cd.key" found on
// any drive reaches it. Every entry it makes has a non-empty key without ':'
// and a value on one line, neither with blanks at its ends, and each key is
// found again by its name.

#include <vaultfs/RFAccess.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool trimmedLine(MString const& text)
{
    char const* s = text.getStr();
    int32_t n = text.strLen();
    if (std::memchr(s, '\n', static_cast<size_t>(n)))
        return false;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    return n == 0 || (!blank(s[0]) && !blank(s[n - 1]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(RFAccess::kMaxKeyFileBytes))
        return 0;
    AllDrives list;
    RFAccess::addKeyLines(MCString(reinterpret_cast<char const*>(data), static_cast<int32_t>(size)), "D:\\", 5, list);
    for (int32_t i = 0; i < list.getCount(); ++i) {
        Mydrives* entry = list.getDrive(i);
        if (!entry || entry->name.strLen() == 0 || entry->name.findFirstChr(':') >= 0 || !trimmedLine(entry->name) ||
            !trimmedLine(entry->value) || !list.findMedium(entry->name))
            std::abort();
    }
    return 0;
}
