/*
 * Checks RSerializer against an in-memory file: the same serialize calls write values after
 * startSerialize and read them into the variables after startDeserialize. Writer and reader share
 * the position of the file, so a test that reads back its own output calls goStart first. Short
 * input, a null file and the reference held on the file are covered too.
 */
#include <corelib/RSerializer.h>

#include <corelib/MString.h>

#include "TestMemFile.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<unsigned char>;

TEST(RSerializer, WritesLittleEndianValuesBackToBack)
{
    PRBasic<TestMemFile> file(new TestMemFile);
    RSerializer s;
    s.startSerialize(file);
    EXPECT_TRUE(s.isWrite());
    int16_t word = 0x1234;
    bool flag = true;
    EXPECT_TRUE(s.serialize(word));
    EXPECT_TRUE(s.serialize(flag));
    // Two bytes of the word, low byte first, then one byte for the bool, with no padding between
    // them.
    EXPECT_EQ(file->data, (Bytes{0x34, 0x12, 0x01}));

    int32_t number = -2;
    float f = 1.0f;
    double d = -2.0;
    char c = 'x';
    s.serialize(number);
    s.serialize(f);
    s.serialize(d);
    s.serialize(c);
    // -2 is FE FF FF FF, 1.0f has the bits 0x3F800000 and gives 00 00 80 3F, and -2.0 gives seven
    // zero bytes and then C0.
    EXPECT_EQ(file->data, (Bytes{0x34, 0x12, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0, 'x'}));
}

TEST(RSerializer, ReadsBackWhatItWrote)
{
    PRBasic<TestMemFile> file(new TestMemFile);
    RSerializer s;
    s.startSerialize(file);
    uint32_t u = 0xDEADBEEF;
    double d = 3.25;
    MString text("ab");
    unsigned char raw[3] = {1, 2, 3};
    s.serialize(u);
    s.serialize(d);
    s.serialize(text);
    s.serialize(raw, sizeof raw);
    s.stop();
    EXPECT_FALSE(s.isWrite());

    file->goStart();
    s.startDeserialize(file);
    uint32_t u2 = 0;
    double d2 = 0;
    // Starts non-empty so that the check for "ab" also shows that reading replaces the old text
    // instead of appending to it.
    MString text2("old");
    unsigned char raw2[3] = {};
    EXPECT_TRUE(s.serialize(u2));
    EXPECT_TRUE(s.serialize(d2));
    EXPECT_TRUE(s.serialize(text2));
    EXPECT_TRUE(s.serialize(raw2, sizeof raw2));
    EXPECT_EQ(u2, 0xDEADBEEFu);
    EXPECT_EQ(d2, 3.25);
    EXPECT_STREQ(text2.getStr(), "ab");
    EXPECT_EQ(raw2[2], 3);
}

TEST(RSerializer, StringsStoreTheirNul)
{
    PRBasic<TestMemFile> file(new TestMemFile);
    RSerializer s;
    s.startSerialize(file);
    MString ab("ab");
    MString empty;
    EXPECT_TRUE(ab.serialize(&s));
    EXPECT_TRUE(empty.serialize(&s));
    EXPECT_EQ(file->data, (Bytes{'a', 'b', 0, 0}));

    file->goStart();
    s.startDeserialize(file);
    MString first, second, third("x");
    EXPECT_TRUE(first.serialize(&s));
    EXPECT_TRUE(second.serialize(&s));
    // The four bytes are used up by the first two strings. The third read fails and also clears
    // the earlier "x".
    EXPECT_FALSE(third.serialize(&s));
    EXPECT_STREQ(first.getStr(), "ab");
    EXPECT_EQ(second.strLen(), 0);
    EXPECT_EQ(third.strLen(), 0);
}

TEST(RSerializer, FailedReadsZeroTheValue)
{
    // Two bytes are too few for an int32_t. The value must become 0, neither keeping 77 nor
    // holding a partial 0x0201.
    PRBasic<TestMemFile> file(new TestMemFile(Bytes{1, 2}));
    RSerializer s;
    s.startDeserialize(file);
    int32_t value = 77;
    EXPECT_FALSE(s.serialize(value));
    EXPECT_EQ(value, 0);
    unsigned char raw[4] = {9, 9, 9, 9};
    EXPECT_FALSE(s.serialize(raw, sizeof raw));
    EXPECT_EQ(raw[0], 0);
    EXPECT_EQ(raw[3], 0);
}

TEST(RSerializer, IdleSerializerTouchesNothing)
{
    RSerializer s;
    // With a null file the serializer is neither writing nor reading, and values keep their
    // contents, unlike in a failed read, which zeroes them.
    s.startSerialize(nullptr);
    EXPECT_FALSE(s.isWrite());
    EXPECT_FALSE(s.isRead());
    int16_t v = 5;
    EXPECT_FALSE(s.serialize(v));
    EXPECT_EQ(v, 5);
    MString text("keep");
    EXPECT_FALSE(s.serialize(text));
    EXPECT_STREQ(text.getStr(), "keep");
    EXPECT_EQ(s.getVersion(), 0xFFFF);
    s.setVersion(2, 3);
    EXPECT_EQ(s.getSubVersion(), 3);
}

TEST(RSerializer, HoldsItsFileWhileRunning)
{
    TestMemFile* raw = new TestMemFile;
    PRBasic<TestMemFile> file(raw);
    {
        RSerializer s;
        s.startSerialize(raw);
        EXPECT_EQ(raw->refCount(), 2);
        // Switching direction on the same file must drop the earlier reference, otherwise the
        // count would be 3.
        s.startDeserialize(raw);
        EXPECT_EQ(raw->refCount(), 2);
    }
    EXPECT_EQ(raw->refCount(), 1);
}

} // namespace
