// A growable array of fixed-size units (bytes by default) in one heap block:
// the atom table, block streams, tab stops and media work buffers keep their
// data in one. The block grows in steps of growSize bytes and shrinks once it
// is shrinkSize bytes too large. Owned by one thread at a time.
//
// Positions and counts are the caller's to keep inside the buffer: a bad one
// asserts in debug builds and is refused (false, nothing changed) in release.
#pragma once

#include <corelib/RBasic.h>

#include <cassert>
#include <cstdint>

class MemBuffer : public RBasic {
public:
    MemBuffer() = default;
    MemBuffer(MemBuffer const&) = delete;
    MemBuffer& operator=(MemBuffer const&) = delete;
    ~MemBuffer() override { clear(true); }

    void setMinSize(int32_t n) { minSize = n < 0 ? 0 : n; }
    void setMaxSize(int32_t n) { maxSize = n < -1 ? -1 : n; }
    void setShrinkSize(int32_t n) { shrinkSize = n < 0 ? 0 : n; }
    void setGrowSize(int32_t n) { growSize = n < 1 ? 1 : n; }
    // 0 sizes the block; with any other strategy every resize is ignored.
    void setStrategy(int32_t n) { strategy = n; }
    // The used size is rounded up to whole units.
    bool setUnitSize(int32_t u);

    int32_t getUnitSize() const { return unitSize; }
    int32_t getMinSize() const { return minSize; }
    int32_t getMaxSize() const { return maxSize; }
    int32_t getShrinkSize() const { return shrinkSize; }
    int32_t getGrowSize() const { return growSize; }
    int32_t getStrategy() const { return strategy; }
    void* getMem() { return mem; }
    void const* getMem() const { return mem; }
    // Units in use.
    int32_t getSize() const { return memSize / unitSize; }
    int32_t getMemSize() const { return memSize; }
    int32_t getAnzBytes() const { return anzBytes; }

    // Each answers false, changing nothing, when memory runs out, a resize is
    // ignored by the strategy, or a position or count lies outside the buffer.
    bool setSize(int32_t n);
    // New units are uninitialised unless copied from src.
    bool append(int32_t n);
    bool append(int32_t n, void const* src);
    bool insert(int32_t pos, int32_t n);
    bool insert(int32_t pos, int32_t n, void const* src);
    bool remove(int32_t pos, int32_t n);
    // The n units at pos become m units.
    bool replace(int32_t pos, int32_t n, int32_t m);
    bool replace(int32_t pos, int32_t n, int32_t m, void const* src);
    // true frees the block; false resizes to 0 bytes under the shrink rule.
    void clear(bool free);

    // Reports an index outside 0..getSize()-1 through EMSG; changes nothing.
    void checkBounds(int32_t i) const;

protected:
    // Resizes to b bytes in use: the allocation is max(b, minSize) rounded up
    // to growSize, grown when larger, shrunk when at least shrinkSize smaller.
    bool resize(int64_t b);
    char* unitAt(int32_t i) { return mem + int64_t{i} * unitSize; }

private:
    bool validRange(int32_t pos, int32_t n) const;

    char* mem = nullptr;
    int32_t memSize = 0;
    int32_t anzBytes = 0;
    int32_t unitSize = 1;
    int32_t strategy = 0;
    int32_t minSize = 0;
    int32_t maxSize = -1;
    int32_t shrinkSize = 1;
    int32_t growSize = 256;
};

// A MemBuffer of T: the unit is sizeof(T). The index operators check only in
// debug builds.
template <class T>
class TypedMemBuffer : public MemBuffer {
public:
    TypedMemBuffer() { setUnitSize(static_cast<int32_t>(sizeof(T))); }

    T& operator[](int32_t i)
    {
        assert(i >= 0 && i < getSize());
        return static_cast<T*>(getMem())[i];
    }
    T const& operator[](int32_t i) const
    {
        assert(i >= 0 && i < getSize());
        return static_cast<T const*>(getMem())[i];
    }
};
