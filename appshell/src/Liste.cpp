/*
 * Two lists that hand out entries until each has been done, then clear their flags, set looped and
 * begin again. Liste walks slots of a permutation, so its flags belong to slots and isDone has to
 * translate an entry back to its slot. Liste2 walks levels in their natural order and can save its
 * progress as text and restore it. In both, setData comes first, because it sets the count that
 * bounds every flag access.
 */
#include <appshell/Liste.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>

namespace {

// Null for n 0, and when the flags cannot be allocated.
std::unique_ptr<uint8_t[]> clearedFlags(int32_t n)
{
    return std::unique_ptr<uint8_t[]>(n > 0 ? new (std::nothrow) uint8_t[static_cast<size_t>(n)]() : nullptr);
}

// The slot after `from` (wrapping) whose flag is clear, or -1 when every
// flag is set. From -1 the first candidate is 0.
int32_t nextClear(uint8_t const* flags, int32_t n, int32_t from)
{
    // The starting slot is tried last: with n 3 and from 1 the order is 2, 0, 1, so a sole
    // remaining entry is found again.
    int32_t at = from;
    for (int32_t tried = 0; tried < n; ++tried) {
        at = at + 1 >= n ? 0 : at + 1;
        if (!flags[at])
            return at;
    }
    return -1;
}

// The decimal number at the start of the field, as atoi reads it, limited to
// 32 bits.
int32_t fieldValue(MCString const& field)
{
    MString text(field);
    long long value = std::strtoll(text.getStr(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

} // namespace

void Liste::setData(int32_t n, bool shuffle)
{
    count = std::max(n, 0);
    done = clearedFlags(count);
    order.setSize(done ? count : 0);
    // Flags, order and count must agree in size; if either allocation falls short the list becomes
    // empty, which the other methods check for.
    if (!done || order.getSize() != count) {
        count = 0;
        done.reset();
    }
    shuffled = shuffle;
    if (shuffled)
        order.permutate();
    slot = 0;
    doneCount = 0;
    looped = false;
}

int32_t Liste::getPos() const
{
    return count == 0 ? 0 : order.getPerm(slot);
}

void Liste::step(bool isDoneNow)
{
    if (count == 0)
        return;
    // Testing the flag first keeps doneCount equal to the number of set flags when a slot is
    // reported twice.
    if (isDoneNow && !done[slot]) {
        done[slot] = 1;
        ++doneCount;
    }
    // With 3 entries, slot 2 and only slot 1 done, step(true) marks slot 2 and wraps to slot 0.
    int32_t next = doneCount < count ? nextClear(done.get(), count, slot) : -1;
    if (next >= 0) {
        slot = next;
        return;
    }
    looped = true;
    std::fill_n(done.get(), count, uint8_t{0});
    slot = 0;
    doneCount = 0;
}

bool Liste::isDone(int32_t entry) const
{
    if (entry < 0 || entry >= count)
        return false;
    int32_t at = order.inversePerm(entry);
    return at >= 0 && done[at];
}

void Liste2::setData(int32_t n)
{
    solved = clearedFlags(std::max(n, 0));
    count = solved ? n : 0;
    current = -1;
    solvedCount = 0;
    looped = false;
    dataSet = true;
}

int32_t Liste2::getPos()
{
    if (count == 0)
        return 0;
    // No level is chosen until the first request; searching from -1 makes level 0 the first
    // candidate.
    if (current == -1)
        nextLevel();
    return current;
}

void Liste2::nextLevel()
{
    int32_t next = solvedCount < count ? nextClear(solved.get(), count, current) : -1;
    if (next >= 0) {
        current = next;
        return;
    }
    looped = true;
    if (count > 0)
        std::fill_n(solved.get(), count, uint8_t{0});
    current = 0;
    solvedCount = 0;
}

void Liste2::setActLevelSolved()
{
    if (current < 0 || current >= count || solved[current])
        return;
    solved[current] = 1;
    ++solvedCount;
}

bool Liste2::isDone(int32_t level) const
{
    return level >= 0 && level < count && solved[level];
}

MString Liste2::getString() const
{
    MString text;
    text.printf("%d,%d,%d", solvedCount, looped ? 1 : 0, current);
    for (int32_t i = 0; i < count; ++i)
        text.printapp(",%d", solved[i] ? 1 : 0);
    return text;
}

// Needs setData first, since count decides how many flags are read. With count 3, the text
// "1,0,2,1" gives one solved level, not looped, current level 2 and the flags 1, 0, 0.
void Liste2::setString(MCString const& text)
{
    if (text.strLen() == 0)
        return;
    // Fields in order; once the text runs out every further field reads 0.
    MCString rest = text;
    bool more = true;
    auto nextField = [&]() -> int32_t {
        if (!more)
            return 0;
        int32_t end = 0;
        while (end < rest.strLen() && rest.getChr(end) != ',')
            ++end;
        int32_t value = fieldValue(MCString(rest.getStartAdr(), end));
        more = end < rest.strLen();
        if (more)
            rest.removeHead(end + 1);
        return value;
    };
    solvedCount = nextField();
    looped = nextField() > 0;
    current = nextField();
    for (int32_t i = 0; i < count; ++i)
        solved[i] = nextField() > 0 ? 1 : 0;
    solvedCount = std::clamp(solvedCount, 0, count);
    // An empty list answers level 0 after nextLevel, like a list that looped.
    if (current < -1 || current >= std::max(count, 1))
        current = -1;
}
