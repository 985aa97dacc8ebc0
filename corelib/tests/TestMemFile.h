// A file over a growable byte vector, for corelib's own tests. The real file
// kinds live in vaultfs. Reads are all-or-nothing but copy what is left, as a
// memory file does, so partial-read behaviour of callers can be seen.
#pragma once

#include <corelib/IFile.h>

#include <algorithm>
#include <cstring>
#include <vector>

class TestMemFile : public IFile {
public:
    TestMemFile() = default;
    explicit TestMemFile(std::vector<unsigned char> bytes) : data(std::move(bytes)) {}

    IFile* clone() override { return new TestMemFile(data); }
    bool goPos(int32_t offset, uint16_t origin) override
    {
        int64_t base;
        switch (origin) {
        case kFromStart: base = 0; break;
        case kFromCurrent: base = pos; break;
        case kFromEnd: base = static_cast<int64_t>(data.size()); break;
        default: return false;
        }
        int64_t target = base + offset;
        if (target < 0 || target > static_cast<int64_t>(data.size()))
            return false;
        pos = static_cast<size_t>(target);
        return true;
    }
    int32_t getPos() override { return static_cast<int32_t>(pos); }
    int32_t getLength() override { return failLength ? -1 : static_cast<int32_t>(data.size()); }
    bool isEof() override { return pos >= data.size(); }
    bool read(void* buffer, int32_t count) override
    {
        if (count < 0)
            return false;
        size_t n = std::min(static_cast<size_t>(count), data.size() - pos);
        if (n)
            std::memcpy(buffer, data.data() + pos, n);
        pos += n;
        return n == static_cast<size_t>(count);
    }
    bool write(void const* buffer, int32_t count) override
    {
        if (count < 0 || failWrites)
            return false;
        if (pos + count > data.size())
            data.resize(pos + count);
        if (count)
            std::memcpy(data.data() + pos, buffer, count);
        pos += count;
        return true;
    }

    std::vector<unsigned char> data;
    size_t pos = 0;
    bool failWrites = false;
    bool failLength = false;
};
