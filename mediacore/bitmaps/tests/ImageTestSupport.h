// Helpers of the image file tests: files as byte strings, memory files over
// them, edits of single fields, and comparisons of loaded bitmaps.
#pragma once

#include <mediacore/RBitmap.h>

#include <vaultfs/RMemFile.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

// A memory file over a copy of the bytes (it owns them).
inline PRBasic<RMemFile> memFile(const std::string& bytes)
{
    PRBasic<RMemFile> file(new RMemFile);
    file->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    file->goStart();
    return file;
}

// A file that takes only `room` bytes.
class ShortFile : public RMemFile {
public:
    explicit ShortFile(int32_t room) : room(room) {}
    bool write(void const* buffer, int32_t n) override { return getLength() + n <= room && RMemFile::write(buffer, n); }

private:
    int32_t room;
};

inline std::string bytesOf(RMemFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.getMemPtr()), static_cast<size_t>(file.getLength()));
}

inline std::string mpicBytes(RBitmap& bitmap)
{
    PRBasic<RMemFile> file(new RMemFile);
    EXPECT_TRUE(bitmap.saveImage(file));
    return bytesOf(*file);
}

inline bool loadBytes(RBitmap& bitmap, const std::string& bytes, const char* name = "Bild.myp")
{
    return bitmap.loadImage(memFile(bytes), name);
}

// The offset of the data of the first chunk with this id (after its header).
inline size_t chunkData(const std::string& bytes, const char* id)
{
    const size_t at = bytes.find(id, 12);
    return at == std::string::npos ? at : at + 8;
}

inline void put16be(std::string& s, size_t at, uint16_t v)
{
    s[at] = static_cast<char>(v >> 8);
    s[at + 1] = static_cast<char>(v);
}

inline void put32be(std::string& s, size_t at, uint32_t v)
{
    put16be(s, at, static_cast<uint16_t>(v >> 16));
    put16be(s, at + 2, static_cast<uint16_t>(v));
}

inline void put32le(std::string& s, size_t at, uint32_t v) { std::memcpy(s.data() + at, &v, 4); }

inline uint32_t get32le(const std::string& s, size_t at)
{
    uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

inline void expectEmpty(const RBitmap& b)
{
    EXPECT_FALSE(b.isCreated());
    EXPECT_EQ(b.getBaseSize(), MSPoint(0, 0));
}

// Same attributes, format and memory block.
inline void expectSameBitmap(const RBitmap& a, const RBitmap& b)
{
    EXPECT_STREQ(a.getName().getStr(), b.getName().getStr());
    EXPECT_STREQ(a.getName2().getStr(), b.getName2().getStr());
    EXPECT_EQ(a.getContent(), b.getContent());
    EXPECT_EQ(a.getDrawModes(), b.getDrawModes());
    EXPECT_EQ(a.getOffset(), b.getOffset());
    EXPECT_EQ(a.getOrigSize(), b.getOrigSize());
    EXPECT_EQ(a.getOrigOffset(), b.getOrigOffset());
    EXPECT_EQ(a.getBaseSize(), b.getBaseSize());
    EXPECT_TRUE(a.getFormat() == b.getFormat());
    ASSERT_EQ(a.getMemSize(), b.getMemSize());
    ASSERT_EQ(a.isCreated(), b.isCreated());
    if (a.isCreated()) {
        EXPECT_EQ(std::memcmp(a.getMemPtr(), b.getMemPtr(), a.getMemSize()), 0);
    }
}
