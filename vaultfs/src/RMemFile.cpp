/*
 * Keeps a file's contents in one block of memory, either its own heap block or one lent by the
 * caller. The methods keep 0 <= position <= length <= capacity: setMemLen changes the capacity,
 * and the method that fills the block sets the length afterwards. A lent block can be read but
 * neither resized nor written, and clear() forgets it without freeing it.
 */
#include <vaultfs/RMemFile.h>

#include <corelib/RSerializer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr int64_t kGranule = 1024;
// Sizes are 32-bit, so sums are formed in 64 bits and compared with this limit before they are
// narrowed.
constexpr int64_t kMaxLong = std::numeric_limits<int32_t>::max();
// The first step of a serialized read; each later step doubles what is there.
constexpr int64_t kFirstReadStep = 64 * 1024;

} // namespace

void RMemFile::clear()
{
    if (!external)
        std::free(memory);
    memory = nullptr;
    length = 0;
    capacity = 0;
    position = 0;
    external = false;
}

// Sets the capacity and lowers length and position only where they no longer fit. Sizes round up
// to the granule: 1 gives 1024, 1025 gives 2048, and 0 frees the block. A size whose rounding
// passes the 32-bit limit is refused.
bool RMemFile::setMemLen(int32_t n)
{
    if (external || n < 0)
        return false;
    const int64_t wanted = (static_cast<int64_t>(n) + kGranule - 1) / kGranule * kGranule;
    if (wanted > kMaxLong)
        return false;
    // Zero is handled apart because the result of realloc with size zero varies between
    // implementations.
    if (wanted == 0) {
        std::free(memory);
        memory = nullptr;
    } else {
        void* grown = std::realloc(memory, static_cast<size_t>(wanted));
        // A failed realloc leaves the old block allocated, so it has to be freed here.
        if (!grown) {
            // The file is left empty rather than half-sized.
            std::free(memory);
            memory = nullptr;
            length = capacity = position = 0;
            return false;
        }
        memory = static_cast<unsigned char*>(grown);
    }
    capacity = static_cast<int32_t>(wanted);
    length = std::min(length, capacity);
    position = std::min(position, length);
    return true;
}

// The block remains the caller's and must stay valid for as long as this file uses it. The earlier
// contents are dropped even when the arguments are refused.
bool RMemFile::setExternalMemory(unsigned char* block, int32_t n)
{
    clear();
    if (n < 0 || (!block && n > 0))
        return false;
    memory = block;
    length = capacity = n;
    external = true;
    return true;
}

bool RMemFile::readFromFile(IFile* source)
{
    if (!source)
        return false;
    clear();
    const int32_t n = source->getLength();
    if (!setMemLen(n) || !source->goPos(0, kFromStart))
        return false;
    if (n > 0 && !source->read(memory, n))
        return false;
    // Set last, so after a failed read the file counts as empty although memory may be allocated.
    length = n;
    return true;
}

// Reads from the source's current position. A request for more than the source has left is refused
// before any memory is taken.
bool RMemFile::readFromFileBlock(IFile* source, int32_t n)
{
    if (!source || n < 0)
        return false;
    clear();
    const int64_t left = static_cast<int64_t>(source->getLength()) - source->getPos();
    if (n > left || !setMemLen(n))
        return false;
    if (n > 0 && !source->read(memory, n))
        return false;
    length = n;
    return true;
}

// Writes the whole contents whatever the position, and leaves the position as it is.
bool RMemFile::writeToFile(IFile* target)
{
    return target && target->write(memory, length);
}

bool RMemFile::operator==(RMemFile const& other) const
{
    // Only the bytes count, not position or ownership. The zero test keeps memcmp away from null
    // pointers.
    return length == other.length && (length == 0 || std::memcmp(memory, other.memory, length) == 0);
}

// The stored form is a 32-bit length followed by the bytes; the position is not kept.
bool RMemFile::serialize(RSerializer* serializer)
{
    if (!serializer)
        return false;
    if (!serializer->isRead()) {
        int32_t n = length;
        return serializer->serialize(n) && (n == 0 || serializer->serialize(memory, static_cast<uint32_t>(n)));
    }
    clear();
    int32_t n = 0;
    if (!serializer->serialize(n) || n < 0)
        return false;
    int64_t filled = 0;
    while (filled < n) {
        // Memory grows only as data arrives, so a damaged length cannot claim a huge block at
        // once. For n = 200000 the block is filled up to 65536, then 131072, then 200000.
        const int64_t step = std::min<int64_t>(n, std::max(kFirstReadStep, 2 * filled));
        if (!setMemLen(static_cast<int32_t>(step)) ||
            !serializer->serialize(memory + filled, static_cast<uint32_t>(step - filled)))
            return false;
        filled = step;
    }
    length = n;
    return true;
}

// The copy owns its memory even when this file uses a lent block. Null means the block could not
// be allocated.
IFile* RMemFile::clone()
{
    RMemFile* copy = new RMemFile;
    if (!copy->setMemLen(length)) {
        delete copy;
        return nullptr;
    }
    if (length > 0)
        std::memcpy(copy->memory, memory, length);
    copy->length = length;
    copy->position = position;
    return copy;
}

// A target outside the file moves to the nearest end and returns false: with length 100 and
// position 90, an offset of 20 from the current position ends at 100.
bool RMemFile::goPos(int32_t offset, uint16_t origin)
{
    int64_t base;
    switch (origin) {
    case kFromStart: base = 0; break;
    case kFromCurrent: base = position; break;
    case kFromEnd: base = length; break;
    default: return false;
    }
    const int64_t target = base + offset;
    if (target < 0) {
        position = 0;
        return false;
    }
    if (target > length) {
        position = length;
        return false;
    }
    position = static_cast<int32_t>(target);
    return true;
}

// A short read still copies what is left and advances the position; false tells the caller that
// fewer than n bytes came.
bool RMemFile::read(void* buffer, int32_t n)
{
    if (n < 0 || (!buffer && n > 0))
        return false;
    const int32_t left = length - position;
    const int32_t copied = std::min(n, left);
    if (copied > 0)
        std::memcpy(buffer, memory + position, copied);
    position += copied;
    return copied == n;
}

bool RMemFile::write(void const* buffer, int32_t n)
{
    if (external || n < 0)
        return false;
    if (n == 0)
        return true;
    if (!buffer)
        return false;
    const int64_t end = static_cast<int64_t>(position) + n;
    if (end > kMaxLong)
        return false;
    // Overwriting inside the file keeps its length: with length 10 and position 4, writing 3 bytes
    // leaves 10.
    const int32_t newLength = std::max(length, static_cast<int32_t>(end));
    if (newLength > capacity && !setMemLen(newLength))
        return false;
    std::memcpy(memory + position, buffer, n);
    length = newLength;
    position = static_cast<int32_t>(end);
    return true;
}
