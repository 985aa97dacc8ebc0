#include <corelib/MemBuffer.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr int64_t kMaxBytes = std::numeric_limits<int32_t>::max();

// A copy of src when it lies inside the buffer's own block, which the resize
// may move.
struct StableSource {
    StableSource(void const* src, int64_t bytes, char const* mem, int64_t used)
    {
        auto p = static_cast<char const*>(src);
        if (p && mem && p + bytes > mem && p < mem + used) {
            copy.assign(p, p + bytes);
            data = copy.data();
        } else {
            data = p;
        }
    }
    char const* data;
    std::vector<char> copy;
};

void moveBytes(char* to, char const* from, int64_t bytes)
{
    if (bytes > 0)
        std::memmove(to, from, static_cast<size_t>(bytes));
}

} // namespace

bool MemBuffer::resize(int64_t b)
{
    if (strategy != 0 || b < 0 || b > kMaxBytes)
        return false;
    int64_t wanted = b > minSize ? b : minSize;
    wanted = (wanted + growSize - 1) / growSize * growSize;
    if (wanted > kMaxBytes)
        return false;
    bool grow = wanted > anzBytes;
    bool shrink = shrinkSize != 0 && anzBytes - wanted >= shrinkSize;
    if (grow || shrink) {
        if (wanted == 0) {
            std::free(mem);
            mem = nullptr;
            anzBytes = 0;
        } else if (auto* block = static_cast<char*>(std::realloc(mem, static_cast<size_t>(wanted)))) {
            mem = block;
            anzBytes = static_cast<int32_t>(wanted);
        } else if (grow) {
            EMSG("(MemBuffer::resize) oom %x bytes", static_cast<unsigned>(wanted));
            return false;
        }
        // A failed shrink keeps the larger block.
    }
    memSize = static_cast<int32_t>(b);
    return true;
}

bool MemBuffer::setUnitSize(int32_t u)
{
    unitSize = u < 1 ? 1 : u;
    int64_t units = (int64_t{memSize} + unitSize - 1) / unitSize;
    return resize(units * unitSize);
}

bool MemBuffer::validRange(int32_t pos, int32_t n) const
{
    bool ok = pos >= 0 && n >= 0 && int64_t{pos} + n <= getSize();
    assert(ok && "MemBuffer position or count outside the buffer");
    return ok;
}

bool MemBuffer::setSize(int32_t n)
{
    assert(n >= 0);
    return n >= 0 && resize(int64_t{n} * unitSize);
}

bool MemBuffer::append(int32_t n) { return insert(getSize(), n); }

bool MemBuffer::append(int32_t n, void const* src) { return insert(getSize(), n, src); }

bool MemBuffer::insert(int32_t pos, int32_t n) { return replace(pos, 0, n); }

bool MemBuffer::insert(int32_t pos, int32_t n, void const* src) { return replace(pos, 0, n, src); }

bool MemBuffer::remove(int32_t pos, int32_t n) { return replace(pos, n, 0); }

bool MemBuffer::replace(int32_t pos, int32_t n, int32_t m)
{
    assert(m >= 0);
    if (!validRange(pos, n) || m < 0)
        return false;
    int64_t tailBytes = (int64_t{getSize()} - pos - n) * unitSize;
    int64_t newBytes = int64_t{memSize} + (int64_t{m} - n) * unitSize;
    if (m > n) {
        if (!resize(newBytes))
            return false;
        moveBytes(unitAt(pos + m), unitAt(pos + n), tailBytes);
        return true;
    }
    if (m == n)
        return true;
    // Ignored resizes must leave the content as it was, so test first.
    if (strategy != 0)
        return false;
    moveBytes(unitAt(pos + m), unitAt(pos + n), tailBytes);
    return resize(newBytes);
}

bool MemBuffer::replace(int32_t pos, int32_t n, int32_t m, void const* src)
{
    int64_t bytes = int64_t{m} * unitSize;
    StableSource source(src, bytes, mem, memSize);
    if (!replace(pos, n, m))
        return false;
    if (source.data && bytes > 0)
        std::memcpy(unitAt(pos), source.data, static_cast<size_t>(bytes));
    return true;
}

void MemBuffer::clear(bool free)
{
    if (!free) {
        resize(0);
        return;
    }
    std::free(mem);
    mem = nullptr;
    memSize = anzBytes = 0;
}

void MemBuffer::checkBounds(int32_t i) const
{
    if (i < 0 || i >= getSize())
        EMSG("MemBuffer out of bounds: access to %d (size %d)", i, getSize());
}
