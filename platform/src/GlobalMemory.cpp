#include <platform/GlobalMemory.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace {

struct Block {
    std::vector<uint8_t> bytes;  // one spare byte for an empty block
    size_t size = 0;
    uint32_t locks = 0;
};

struct BlockTable {
    std::mutex mutex;
    std::map<uintptr_t, Block> blocks;
    uintptr_t next = 1;
};

BlockTable& table()
{
    static BlockTable instance;
    return instance;
}

uintptr_t key(HGLOBAL block)
{
    return reinterpret_cast<uintptr_t>(block);
}

} // namespace

HGLOBAL GlobalAlloc(UINT, size_t bytes)
{
    BlockTable& t = table();
    std::lock_guard<std::mutex> guard(t.mutex);
    Block block;
    block.size = bytes;
    try {
        // One byte at least, so that locking an empty block gives a pointer.
        block.bytes.assign(bytes == 0 ? 1 : bytes, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    const uintptr_t handle = t.next++;
    t.blocks.emplace(handle, std::move(block));
    return reinterpret_cast<HGLOBAL>(handle);
}

void* GlobalLock(HGLOBAL block)
{
    BlockTable& t = table();
    std::lock_guard<std::mutex> guard(t.mutex);
    auto found = t.blocks.find(key(block));
    if (found == t.blocks.end())
        return nullptr;
    ++found->second.locks;
    // The vector never reallocates: a block keeps its size for life.
    return found->second.bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block)
{
    BlockTable& t = table();
    std::lock_guard<std::mutex> guard(t.mutex);
    auto found = t.blocks.find(key(block));
    if (found == t.blocks.end() || found->second.locks == 0)
        return FALSE;
    return --found->second.locks != 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    BlockTable& t = table();
    std::lock_guard<std::mutex> guard(t.mutex);
    return t.blocks.erase(key(block)) != 0 ? nullptr : block;
}

size_t GlobalSize(HGLOBAL block)
{
    BlockTable& t = table();
    std::lock_guard<std::mutex> guard(t.mutex);
    auto found = t.blocks.find(key(block));
    if (found == t.blocks.end())
        return 0;
    return found->second.size;
}
