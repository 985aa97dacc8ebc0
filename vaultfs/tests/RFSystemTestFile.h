// Test helpers for containers: a memory IFile that can refuse writes, count
// them and fail reads of chosen blocks, and a volume whose clock is fixed, so
// container bytes are exact.
#pragma once

#include <vaultfs/RFSystem.h>
#include <vaultfs/RFSystemDir.h>

#include <corelib/IFile.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

class TestFile : public IFile {
public:
    std::vector<uint8_t> bytes;
    bool readOnly = false;
    // Writes allowed before every further write fails; -1 for no limit.
    int32_t writesLeft = -1;
    int32_t writeAttempts = 0;
    // Block numbers whose reads fail.
    std::set<uint32_t> unreadable;

    IFile* clone() override { return nullptr; }
    bool goPos(int32_t offset, uint16_t origin) override
    {
        int64_t const target = origin == kFromStart ? offset : origin == kFromCurrent ? position + offset
                               : origin == kFromEnd ? int64_t(bytes.size()) + offset : -1;
        if (target < 0 || target > int64_t(bytes.size()))
            return false;
        position = target;
        return true;
    }
    int32_t getPos() override { return int32_t(position); }
    int32_t getLength() override { return int32_t(bytes.size()); }
    bool isEof() override { return position == int64_t(bytes.size()); }
    bool read(void* buffer, int32_t count) override
    {
        for (int64_t b = position / 512; b <= (position + count - 1) / 512 && count > 0; ++b)
            if (unreadable.count(uint32_t(b)))
                return false;
        int64_t const n = std::min<int64_t>(count, int64_t(bytes.size()) - position);
        std::memcpy(buffer, bytes.data() + position, size_t(n));
        position += n;
        return n == count;
    }
    bool write(void const* buffer, int32_t count) override
    {
        ++writeAttempts;
        if (readOnly || writesLeft == 0)
            return false;
        if (writesLeft > 0)
            --writesLeft;
        if (position + count > int64_t(bytes.size()))
            bytes.resize(size_t(position + count));
        std::memcpy(bytes.data() + position, buffer, size_t(count));
        position += count;
        return true;
    }

    uint8_t* block(uint32_t n) { return bytes.data() + size_t(n) * 512; }
    uint32_t u32(size_t offset) const
    {
        return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
               uint32_t(bytes[offset + 3]) << 24;
    }
    void setU32(size_t offset, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = uint8_t(v >> (8 * i));
    }

private:
    int64_t position = 0;
};

// Local time is UTC in these tests; the clock stands at 2026-12-31 03:04:05.
class FixedClockVolume : public RFSystem {
public:
    FixedClockVolume()
    {
        setenv("TZ", "UTC", 1);
        tzset();
    }
    CTime currentTime() const override { return CTime(now); }
    time_t now = 1798686245; // 2026-12-31 03:04:05 UTC
};

// A fresh container on a new memory file; the holders keep both alive.
struct Container {
    PRBasic<TestFile> file = new TestFile;
    PRBasic<FixedClockVolume> volume = new FixedClockVolume;

    Container() { volume->createNewFSystem(file, "Spieler"); }
    // The same bytes opened again by a new volume.
    PRBasic<FixedClockVolume> reopen()
    {
        PRBasic<FixedClockVolume> again = new FixedClockVolume;
        again->openOldFSystem(file);
        return again;
    }
};

inline PRBasic<IDirectory> mountRoot(RFSystem* volume)
{
    PRBasic<RFSystemDir> mount = new RFSystemDir;
    return mount->openDir(RFSystemDir::kRootName, volume);
}

inline RFSystemDir* asDir(IDirectory* d) { return dynamic_cast<RFSystemDir*>(d); }

inline bool putFile(IDirectory* dir, char const* name, std::string const& text)
{
    PRBasic<IFile> file = dir->createFile(name);
    return file && file->write(text.data(), int32_t(text.size()));
}

inline std::string readAll(IDirectory* dir, char const* name)
{
    PRBasic<IFile> file = dir->openFile(name, 1);
    if (!file)
        return "<missing>";
    std::string text(size_t(file->getLength()), '\0');
    return file->read(text.data(), int32_t(text.size())) ? text : "<unreadable>";
}
