#include <corelib/MString.h>

#include <corelib/RBasic.h>
#include <corelib/RSerializer.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr int64_t kMaxCapacity = int64_t{1} << 30;
constexpr int32_t kHeadRoomStep = 32;

bool pointsInto(char const* p, char const* begin, int64_t size) { return p && begin && p >= begin && p < begin + size; }

} // namespace

bool MTempString::resizeBlock(int64_t bytes)
{
    if (bytes == 0) {
        std::free(block);
        block = text = nullptr;
        capacity = 0;
        return true;
    }
    // A new block and a copy of the used bytes (head-room, text and NUL) that
    // fit; a caller that shrinks below the text is about to replace it.
    char* grown = bytes > kMaxCapacity ? nullptr : static_cast<char*>(std::malloc(static_cast<size_t>(bytes)));
    if (!grown) {
        EMSG("oom %x bytes\n", static_cast<unsigned>(bytes > std::numeric_limits<uint32_t>::max() ? 0xFFFFFFFFu : bytes));
        return false;
    }
    int32_t h = headRoom();
    int64_t used = int64_t{h} + length + 1;
    if (block)
        std::memcpy(grown, block, static_cast<size_t>(used < bytes ? used : bytes));
    else
        grown[0] = '\0';
    std::free(block);
    block = grown;
    text = block + h;
    capacity = static_cast<int32_t>(bytes);
    return true;
}

MTempString::MTempString(MTempString const& s) : ISerializable(s) { assign(s.text, s.length); }

MTempString::MTempString(MTempString&& s) noexcept : ISerializable(s) { swap(s); }

MTempString::MTempString(char const* s) { set(s); }

MTempString::MTempString(MCString const& s) { set(s); }

MTempString::~MTempString() { std::free(block); }

MTempString& MTempString::operator=(MTempString&& s) noexcept
{
    if (this != &s) {
        clear();
        swap(s);
    }
    return *this;
}

void MTempString::swap(MTempString& other) noexcept
{
    std::swap(length, other.length);
    std::swap(text, other.text);
    std::swap(capacity, other.capacity);
    std::swap(block, other.block);
}

MTempString& MTempString::set(MTempString const& s)
{
    if (this != &s)
        assign(s.text, s.length);
    return *this;
}

MTempString& MTempString::set(MCString const& s)
{
    assign(s.getStartAdr(), s.strLen());
    return *this;
}

MTempString& MTempString::set(char const* s)
{
    assign(s, s ? static_cast<int32_t>(std::strlen(s)) : 0);
    return *this;
}

void MTempString::assign(char const* s, int32_t n)
{
    if (!s || n <= 0) {
        clear();
        return;
    }
    if (pointsInto(s, block, capacity)) {
        // A part of our own text: copy it out first.
        MTempString copy;
        copy.assign(s, n);
        swap(copy);
        return;
    }
    if (!prepareReplace(n))
        return;
    std::memcpy(text, s, static_cast<size_t>(n));
    text[n] = '\0';
    length = n;
}

// The copy replaces everything, so the old text is neither moved nor
// carried into a new block.
bool MTempString::prepareReplace(int32_t n)
{
    char* oldText = text;
    int32_t oldLength = length;
    text = block;
    length = 0;
    if (!reallocate(capacityFor(n, 0))) {
        text = oldText;
        length = oldLength;
        return false;
    }
    return true;
}

bool MTempString::prepareAppend(int32_t n)
{
    if (length == 0)
        return prepareReplace(n);
    int64_t newLength = int64_t{length} + n;
    return newLength <= std::numeric_limits<int32_t>::max() && reallocate(capacityFor(newLength, headRoom()));
}

void MTempString::append(char const* s, int32_t n)
{
    if (!s || n <= 0)
        return;
    if (length == 0) {
        assign(s, n);
        return;
    }
    int64_t sourceOffset = pointsInto(s, block, capacity) ? s - block : -1;
    if (!prepareAppend(n))
        return;
    if (sourceOffset >= 0)
        s = block + sourceOffset;
    std::memmove(text + length, s, static_cast<size_t>(n));
    length += n;
    text[length] = '\0';
}

MTempString::operator MString const&() const { return static_cast<MString const&>(*this); }
MTempString::operator MString&() { return static_cast<MString&>(*this); }

bool MTempString::setMemLen(int32_t n)
{
    if (n < length)
        return true;
    return reallocate(capacityFor(n, headRoom()));
}

void MTempString::clear()
{
    std::free(block);
    block = text = nullptr;
    length = capacity = 0;
}

void MTempString::setOffset(int32_t h)
{
    if (h < 0 || !block)
        return;
    int64_t newHeadRoom = (int64_t{h} + kHeadRoomStep - 1) / kHeadRoomStep * kHeadRoomStep;
    int64_t oldHeadRoom = headRoom();
    int64_t bytes = capacityFor(length, newHeadRoom);
    if (bytes == 0) {
        clear();
        return;
    }
    if (newHeadRoom > oldHeadRoom) {
        if (!reallocate(bytes))
            return;
        std::memmove(block + newHeadRoom, text, static_cast<size_t>(length) + 1);
        text = block + newHeadRoom;
    } else if (newHeadRoom < oldHeadRoom) {
        std::memmove(block + newHeadRoom, text, static_cast<size_t>(length) + 1);
        text = block + newHeadRoom;
        reallocate(bytes);
    } else {
        reallocate(bytes);
    }
}

void MTempString::normalize()
{
    setOffset(0);
    setMemLen(length);
}

bool MTempString::serialize(RSerializer* serializer)
{
    if (!serializer)
        return false;
    if (serializer->isWrite()) {
        if (length == 0) {
            char nul = '\0';
            return serializer->serialize(nul);
        }
        return serializer->serialize(text, static_cast<uint32_t>(length) + 1);
    }
    if (!serializer->isRead())
        return false;
    clear();
    for (;;) {
        char c = '\0';
        if (!serializer->serialize(c))
            return false;
        if (c == '\0')
            return true;
        append(&c, 1);
    }
}
