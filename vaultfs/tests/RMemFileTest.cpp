/*
 * Checks a file held in memory: how its storage grows and shrinks, how seeks and reads behave at
 * the edges, and how it borrows outside memory, compares, copies and serializes. The tests fill
 * files by writing and then look at the length, position and raw bytes, and at the capacity where
 * rounding matters. Writing leaves the position at the end, so a test that reads or seeks
 * afterwards sets the position first. The serializer tests run a blob through a second memory file
 * that serves as the stream.
 */
#include <vaultfs/RMemFile.h>

#include <corelib/RSerializer.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Shows the capacity, which the file keeps to itself.
class ProbedMemFile : public RMemFile {
public:
    using RMemFile::capacity;
};

// Copies through the memory pointer rather than read, so the file's position stays where it was.
Bytes contentOf(RMemFile& file)
{
    return Bytes(file.getMemPtr(), file.getMemPtr() + file.getLength());
}

// The position is left behind the last byte, not at the start.
PRBasic<RMemFile> fileWith(std::string const& text)
{
    PRBasic<RMemFile> file(new RMemFile);
    file->write(text.data(), static_cast<int32_t>(text.size()));
    return file;
}

TEST(RMemFile, CapacityGrowsInSteps1024)
{
    PRBasic<ProbedMemFile> file(new ProbedMemFile);
    const Bytes block(1024, 0x5A);
    EXPECT_TRUE(file->write(block.data(), 1));
    EXPECT_EQ(file->capacity, 1024);
    EXPECT_EQ(file->getLength(), 1);
    EXPECT_EQ(file->getPos(), 1);

    // Rewriting from the start ends exactly at 1024 and still fits the first step; the single byte
    // after it makes 1025 and needs a second one.
    ASSERT_TRUE(file->goStart());
    EXPECT_TRUE(file->write(block.data(), 1024));
    EXPECT_EQ(file->capacity, 1024);
    EXPECT_EQ(file->getLength(), 1024);
    EXPECT_TRUE(file->write(block.data(), 1));
    EXPECT_EQ(file->capacity, 2048);
    EXPECT_EQ(file->getLength(), 1025);
    // The bytes written before the growth must have been carried over.
    EXPECT_EQ(contentOf(*file), Bytes(1025, 0x5A));

    // A write inside the content overwrites without growing.
    ASSERT_TRUE(file->goPos(10, IFile::kFromStart));
    EXPECT_TRUE(file->write("ab", 2));
    EXPECT_EQ(file->getLength(), 1025);
    EXPECT_EQ(file->getMemPtr()[10], 'a');
    EXPECT_EQ(file->getPos(), 12);
    // A null buffer is accepted when there is nothing to copy, while a negative count is refused.
    EXPECT_TRUE(file->write(nullptr, 0));
    EXPECT_FALSE(file->write("x", -1));
}

TEST(RMemFile, SetMemLenRoundsAndCutsLengthAndPosition)
{
    PRBasic<ProbedMemFile> file(new ProbedMemFile);
    const Bytes bytes(3000, 1);
    file->write(bytes.data(), 3000);
    // 1000 is rounded up to 1024, and the content is cut to that capacity rather than to the 1000
    // asked for. The position stood at 3000 and is pulled back to the new end.
    EXPECT_TRUE(file->setMemLen(1000));
    EXPECT_EQ(file->capacity, 1024);
    EXPECT_EQ(file->getLength(), 1024);
    EXPECT_EQ(file->getPos(), 1024);
    EXPECT_FALSE(file->setMemLen(-1));
    EXPECT_EQ(file->capacity, 1024);
    // Zero gives up the memory altogether; length and position are then both 0, which counts as
    // the end.
    EXPECT_TRUE(file->setMemLen(0));
    EXPECT_EQ(file->capacity, 0);
    EXPECT_EQ(file->getMemPtr(), nullptr);
    EXPECT_EQ(file->getLength(), 0);
    EXPECT_TRUE(file->isEof());
}

TEST(RMemFile, SeeksOutsideTheContentAreClampedAndFail)
{
    struct Case {
        int32_t offset;
        uint16_t origin;
        bool result;
        int32_t pos;
    };
    // Seeks start at position 4 of 10 bytes. Origin 0 counts from the start, 1 from the position,
    // 3 from the end. Seven on from 4 would be 11, so the position stops at 10 and the call fails.
    // Origin 2 is not known and leaves the position at 4.
    constexpr Case kCases[] = {
        {-5, 0, false, 0}, {10, 3, false, 10}, {3, 0, true, 3},  {3, 1, true, 7},  {-4, 1, true, 0},
        {-5, 1, false, 0}, {7, 1, false, 10},  {-3, 3, true, 7}, {11, 0, false, 10}, {0, 2, false, 4},
    };
    PRBasic<RMemFile> file = fileWith("0123456789");
    for (Case const& c : kCases) {
        // The previous case has moved the position, and the relative seeks need the same start.
        ASSERT_TRUE(file->goPos(4, IFile::kFromStart));
        EXPECT_EQ(file->goPos(c.offset, c.origin), c.result) << c.offset << " from " << c.origin;
        EXPECT_EQ(file->getPos(), c.pos) << c.offset << " from " << c.origin;
    }
    EXPECT_TRUE(file->goEnd());
    EXPECT_TRUE(file->isEof());
    EXPECT_TRUE(file->goStart());
    EXPECT_FALSE(file->isEof());
}

TEST(RMemFile, ShortReadCopiesWhatIsLeftAndFails)
{
    PRBasic<RMemFile> file = fileWith("0123456789");
    ASSERT_TRUE(file->goPos(7, IFile::kFromStart));
    // The dashes show which bytes a short read leaves untouched.
    char out[8] = {'-', '-', '-', '-', '-', '-', '-', '-'};
    // From position 7 only three of the eight bytes are there: they are copied and the position
    // moves to the end, yet the result is false.
    EXPECT_FALSE(file->read(out, 8));
    EXPECT_EQ(std::string(out, 8), "789-----");
    EXPECT_EQ(file->getPos(), 10);
    EXPECT_TRUE(file->isEof());

    ASSERT_TRUE(file->goStart());
    EXPECT_TRUE(file->read(out, 4));
    EXPECT_EQ(std::string(out, 4), "0123");
    EXPECT_EQ(file->getPos(), 4);
    // A negative count fails without moving the position; a count of zero succeeds.
    EXPECT_FALSE(file->read(out, -1));
    EXPECT_EQ(file->getPos(), 4);
    EXPECT_TRUE(file->read(out, 0));
}

TEST(RMemFile, ExternalMemoryIsReadOnlyAndCloneOwnsACopy)
{
    unsigned char block[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    PRBasic<RMemFile> file(new RMemFile);
    ASSERT_TRUE(file->setExternalMemory(block, 6));
    // The file works on the caller's block itself and makes no copy.
    EXPECT_EQ(file->getMemPtr(), block);
    EXPECT_EQ(file->getLength(), 6);
    EXPECT_FALSE(file->write("x", 1));
    EXPECT_FALSE(file->setMemLen(2048));
    EXPECT_EQ(file->getLength(), 6);
    EXPECT_FALSE(file->setExternalMemory(nullptr, 3));
    // Set again so that the steps below do not depend on what the refused call left behind.
    ASSERT_TRUE(file->setExternalMemory(block, 6));

    // A position other than 0 shows that the clone takes it over.
    ASSERT_TRUE(file->goPos(2, IFile::kFromStart));
    PRBasic<IFile> copy(file->clone());
    ASSERT_TRUE(copy);
    // The holder has the only reference, so the clone is freed with it.
    EXPECT_EQ(copy->refCount(), 1);
    EXPECT_EQ(copy->getPos(), 2);
    // The clone can be written although its source cannot. The two bytes land at position 2 of its
    // own copy, giving "abXYef", and the caller's block keeps "abcdef".
    EXPECT_TRUE(copy->write("XY", 2));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 6), "abcdef");
    auto* owned = static_cast<RMemFile*>(static_cast<IFile*>(copy));
    EXPECT_NE(owned->getMemPtr(), block);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(owned->getMemPtr()), 6), "abXYef");

    // Forgetting external memory leaves the caller's block alone.
    file->clear();
    EXPECT_EQ(file->getMemPtr(), nullptr);
    EXPECT_EQ(block[0], 'a');
    // After clear the file is no longer tied to outside memory and can grow its own again.
    EXPECT_TRUE(file->write("z", 1));
}

TEST(RMemFile, EqualityIsLengthAndBytesOnly)
{
    PRBasic<RMemFile> a = fileWith("abc");
    PRBasic<RMemFile> b = fileWith("abc");
    // Capacity is now 5120 against 1024, and the positions are 0 and 3; neither may affect
    // equality.
    b->setMemLen(5000);
    b->goStart();
    EXPECT_TRUE(*a == *b);
    EXPECT_FALSE(*a != *b);
    EXPECT_TRUE(*a != *fileWith("abd"));
    EXPECT_TRUE(*a != *fileWith("ab"));
    EXPECT_TRUE(*fileWith("") == *fileWith(""));
}

TEST(RMemFile, CopiesWholeFilesAndBlocks)
{
    PRBasic<RMemFile> source = fileWith("0123456789");
    // Copying a whole file must not depend on where the source stands; the source ends up at its
    // end, the copy at its start.
    ASSERT_TRUE(source->goPos(6, IFile::kFromStart));

    PRBasic<RMemFile> whole(new RMemFile);
    ASSERT_TRUE(whole->readFromFile(source));
    EXPECT_TRUE(*whole == *source);
    EXPECT_EQ(whole->getPos(), 0);
    EXPECT_TRUE(source->isEof());

    ASSERT_TRUE(source->goPos(2, IFile::kFromStart));
    PRBasic<RMemFile> piece(new RMemFile);
    // The block variant does start at the source's position: five bytes from 2 on, leaving it at
    // 7.
    ASSERT_TRUE(piece->readFromFileBlock(source, 5));
    EXPECT_EQ(contentOf(*piece), (Bytes{'2', '3', '4', '5', '6'}));
    EXPECT_EQ(source->getPos(), 7);

    // A block longer than what is left is refused before anything is read.
    EXPECT_FALSE(piece->readFromFileBlock(source, 4));
    EXPECT_EQ(piece->getLength(), 0);
    EXPECT_EQ(source->getPos(), 7);
    EXPECT_FALSE(piece->readFromFileBlock(source, -1));
    EXPECT_FALSE(piece->readFromFile(nullptr));

    PRBasic<RMemFile> target = fileWith("ABCDEFGH");
    ASSERT_TRUE(target->goPos(6, IFile::kFromStart));
    // The whole source is written although its position is at its end. It goes in at the target's
    // position 6, replacing G and H and adding one byte.
    EXPECT_TRUE(fileWith("xyz")->writeToFile(target));
    EXPECT_EQ(contentOf(*target), (Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'x', 'y', 'z'}));
    EXPECT_FALSE(whole->writeToFile(nullptr));
}

// The length takes four bytes, lowest first, so "abc" is stored as 3, 0, 0, 0 and the letters. An
// empty file is stored as its length alone.
TEST(RMemFile, SerializesLengthThenBytes)
{
    PRBasic<RMemFile> stream(new RMemFile);
    RSerializer serializer;
    serializer.startSerialize(stream);
    EXPECT_TRUE(fileWith("")->serialize(&serializer));
    EXPECT_EQ(contentOf(*stream), (Bytes{0, 0, 0, 0}));
    EXPECT_TRUE(fileWith("abc")->serialize(&serializer));
    EXPECT_EQ(contentOf(*stream), (Bytes{0, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'}));

    // A blob much larger than the first read step comes back whole.
    Bytes big(300000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<unsigned char>(i * 7);
    PRBasic<RMemFile> large(new RMemFile);
    large->write(big.data(), static_cast<int32_t>(big.size()));
    EXPECT_TRUE(large->serialize(&serializer));

    // The same serializer now reads, so the blobs have to be taken in the order they were written:
    // empty, "abc", large.
    ASSERT_TRUE(stream->goStart());
    serializer.startDeserialize(stream);
    PRBasic<ProbedMemFile> back(new ProbedMemFile);
    // Old content that reading has to replace, even with an empty blob.
    back->write("old", 3);
    EXPECT_TRUE(back->serialize(&serializer));
    EXPECT_EQ(back->getLength(), 0);
    EXPECT_TRUE(back->serialize(&serializer));
    EXPECT_EQ(contentOf(*back), (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(back->getPos(), 0);
    EXPECT_TRUE(back->serialize(&serializer));
    EXPECT_TRUE(*back == *large);
    // 300000 rounded up to whole steps is 293 * 1024.
    EXPECT_EQ(back->capacity, 300032);

    // A serializer started in neither direction makes the call fail.
    RSerializer idle;
    EXPECT_FALSE(back->serialize(&idle));
}

// The length is read before the bytes, so it may claim more than the stream holds. Covered are
// 2147483632 with three bytes behind it, -1, 4 with three bytes, and a length cut off after two of
// its four bytes.
TEST(RMemFile, HostileSerializedLengthsFail)
{
    struct Case {
        const char* what;
        Bytes stream;
    };
    const Case kCases[] = {
        {"length far beyond the stream", {0xF0, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'}},
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
        {"one byte short", {4, 0, 0, 0, 'a', 'b', 'c'}},
        {"truncated length", {4, 0}},
    };
    for (Case const& c : kCases) {
        PRBasic<RMemFile> stream(new RMemFile);
        stream->write(c.stream.data(), static_cast<int32_t>(c.stream.size()));
        // Writing left the stream at its end, where there would be nothing to read.
        stream->goStart();
        RSerializer serializer;
        serializer.startDeserialize(stream);
        PRBasic<RMemFile> blob(new RMemFile);
        EXPECT_FALSE(blob->serialize(&serializer)) << c.what;
        // A failed read must not leave part of the content behind.
        EXPECT_EQ(blob->getLength(), 0) << c.what;
    }
}

} // namespace
