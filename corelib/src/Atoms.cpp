/*
 * Gives each distinct string a small integer id, its index in a table of start offsets into one
 * buffer of NUL-terminated texts. Nothing here removes an entry, so ids stay valid, and both
 * tables must grow together.
 */
#include <corelib/Atoms.h>

#include <cstring>

Singleton_Atoms globalAtoms;

namespace {
constexpr int32_t kTextGrowStep = 4096;
}

Atoms::Atoms() { text.setGrowSize(kTextGrowStep); }

int32_t Atoms::lengthOf(int32_t id) const
{
    // With "ab" and "c" stored, the offsets are 0 and 3 and the size is 5, giving lengths 3-0-1=2
    // and 5-3-1=1.
    int32_t end = id + 1 < count() ? offsets[id + 1] : text.getSize();
    return end - offsets[id] - 1;
}

// A linear search, as the table is meant for a few hundred names; comparing
// the lengths first makes most rejections one integer test.
int32_t Atoms::stringToId(MCString const& s)
{
    int32_t n = s.strLen();
    char const* chars = static_cast<char const*>(text.getMem());
    for (int32_t id = 0; id < count(); ++id) {
        if (lengthOf(id) == n && (n == 0 || std::memcmp(chars + offsets[id], s.getStartAdr(), static_cast<size_t>(n)) == 0))
            return id;
    }
    int32_t offset = text.getSize();
    char const nul = '\0';
    if (!text.append(n, s.getStartAdr()) || !text.append(1, &nul)) {
        text.setSize(offset);
        return -1;
    }
    if (!offsets.append(1, &offset)) {
        // Leftover text would lengthen the last atom, whose end is the buffer size.
        text.setSize(offset);
        return -1;
    }
    return count() - 1;
}

MString Atoms::idToString(int32_t id) const
{
    if (id < 0 || id >= count())
        return MString();
    return MString(MCString(static_cast<char const*>(text.getMem()) + offsets[id], lengthOf(id)));
}
