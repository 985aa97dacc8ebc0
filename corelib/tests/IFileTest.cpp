#include "TestMemFile.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<unsigned char>;

TEST(IFile, ReadersFollowTheirByteOrder)
{
    TestMemFile f(Bytes{0x12, 0x34, 0x12, 0x34, 0x01, 0x02, 0x03, 0x04, 0x01, 0x02, 0x03, 0x04, 0xFF, 0xFE});
    uint16_t w = 0;
    ASSERT_TRUE(f.readWord68k(&w));
    EXPECT_EQ(w, 0x1234);
    ASSERT_TRUE(f.readWord(&w));
    EXPECT_EQ(w, 0x3412);
    uint32_t l = 0;
    ASSERT_TRUE(f.readLong68k(&l));
    EXPECT_EQ(l, 0x01020304u);
    int32_t sl = 0;
    ASSERT_TRUE(f.readLong(&sl));
    EXPECT_EQ(sl, 0x04030201);
    int16_t sw = 0;
    ASSERT_TRUE(f.readWord68k(&sw));
    EXPECT_EQ(sw, -2);
} // namespace

TEST(IFile, Failed68kReadLeavesTheVariable)
{
    TestMemFile f(Bytes{1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(f.goPos(-2, IFile::kFromEnd));
    uint32_t l = 0xCAFEBABE;
    EXPECT_FALSE(f.readLong68k(&l));
    EXPECT_EQ(l, 0xCAFEBABEu);
    int16_t w = 77;
    EXPECT_FALSE(f.readWord68k(&w));
    EXPECT_EQ(w, 77);
} // namespace

TEST(IFile, FailedIntelReadKeepsWhatTheFileCopied)
{
    TestMemFile f(Bytes{0xAA, 0xBB});
    uint32_t l = 0;
    EXPECT_FALSE(f.readLong(&l));
    EXPECT_EQ(l & 0xFFFF, 0xBBAAu);
} // namespace

TEST(IFile, WritersProduceTheirBytes)
{
    TestMemFile f;
    EXPECT_TRUE(f.writeWord68k(0x12345));
    EXPECT_TRUE(f.writeLong(1));
    EXPECT_TRUE(f.writeWord(static_cast<int16_t>(-2)));
    EXPECT_TRUE(f.writeLong68k(0x01020304u));
    EXPECT_TRUE(f.writeWord(0xABCD));
    EXPECT_TRUE(f.writeLong68k(-1));
    EXPECT_EQ(f.data, (Bytes{0x23, 0x45, 1, 0, 0, 0, 0xFE, 0xFF, 1, 2, 3, 4, 0xCD, 0xAB, 0xFF, 0xFF, 0xFF, 0xFF}));
    f.failWrites = true;
    EXPECT_FALSE(f.writeLong(5));
} // namespace
} // namespace
