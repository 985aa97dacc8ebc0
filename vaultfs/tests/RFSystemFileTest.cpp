/*
 * Checks single files in a container of 512-byte blocks, both through the file methods and by
 * looking at the raw bytes. The usual path is that writeFile creates "save.dat" in the root
 * directory and answers its header block number, and openFile then builds a separate RFSystemFile
 * from that number, so a test sees what was stored and not what the writing object remembers.
 * Tests that touch blocks build their own Container, so they share no state and may run in any
 * order. Raw offsets are a block number times 512 plus a field offset.
 */
#include "RFSystemTestFile.h"

#include <vaultfs/RFSystemDir.h>
#include <vaultfs/RFSystemFile.h>

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Repeatable test bytes: the seed advances modulo 2^32 and bits 16 to 23 become the byte. With
// seed 1 the first state is 0x41C67EA6, which gives 0xC6. The same n and seed give the same bytes,
// so a test can rebuild its data instead of keeping it.
std::vector<uint8_t> pattern(size_t n, uint32_t seed = 1)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = uint8_t(seed >> 16);
    }
    return bytes;
}

// A container with one file "save.dat" holding `content`; answers the
// file's header block.
uint32_t writeFile(Container& c, std::vector<uint8_t> const& content)
{
    PRBasic<RFSystemDir> root = new RFSystemDir(c.volume, 2, "!!ROOT!!");
    PRBasic<IFile> file = root->createFile("save.dat");
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot stand
    // in a function that answers a number.
    EXPECT_TRUE(file);
    EXPECT_TRUE(file->write(content.data(), int32_t(content.size())));
    return static_cast<RFSystemFile*>(static_cast<IFile*>(file))->getHeaderBlock();
}

// Answers an empty pointer when init refuses the header, so callers can test the result before
// using it.
PRBasic<RFSystemFile> openFile(RFSystem* volume, uint32_t header)
{
    PRBasic<RFSystemFile> file = new RFSystemFile;
    if (!file->init(header, volume))
        return {};
    return file;
}

// Worked value for one letter: 3 + 65 = 68, and 68 * 256 = 17408. Lower case gives the same
// number, so names that differ in case share a hash.
TEST(RFSystemFile, NameHashCountsTheNameBytesOnly)
{
    EXPECT_EQ(RFSystemFile::hash("A"), 17408u);
    EXPECT_EQ(RFSystemFile::hash("a"), 17408u);
    EXPECT_EQ(RFSystemFile::hash(""), 256u);
    EXPECT_EQ(RFSystemFile::hash("!!ROOT!!"), 39u * 256);
    // Bytes above 127 count as negative values: 0xE4 upper-cases to 0xC4 = -60.
    EXPECT_EQ(RFSystemFile::hash("\xE4"), uint32_t((3 - 60 + 512) % 512 * 256));
    EXPECT_EQ(RFSystemFile::hash(MCString("Anna.sav")), RFSystemFile::hash("ANNA.SAV"));
}

// The fields pinned here fill the block to its end: the name takes 128 bytes from offset 9, two
// 12-byte times follow at 137 and 149, the length is at 173, and the block list starts at 181. Its
// 82 slots of 4 bytes end at 509, where the closing "FFF" stands. 0xFFFFFFFF marks a link that
// leads nowhere.
TEST(RFSystemFile, NewFileHeaderLayout)
{
    Container c;
    c.volume->currentDir = 2;
    ASSERT_EQ(c.volume->getEmptyBlock(), 3u);
    ASSERT_TRUE(c.volume->createFile(3, "neu.txt"));
    EXPECT_TRUE(c.volume->openFile(3));
    // Block 2 is the root directory, so it must not open as a file.
    EXPECT_FALSE(c.volume->openFile(2));
    uint8_t const* h = c.file->block(3);
    EXPECT_EQ(h[0], 'F');
    EXPECT_EQ(c.file->u32(3 * 512 + 1), 0xFFFFFFFFu);
    EXPECT_EQ(c.file->u32(3 * 512 + 5), RFSystemFile::hash("neu.txt"));
    EXPECT_STREQ(reinterpret_cast<char const*>(h + 9), "neu.txt");
    EXPECT_EQ(std::memcmp(h + 137, h + 149, 12), 0);
    EXPECT_EQ(c.file->u32(3 * 512 + 165), 2u);
    EXPECT_EQ(c.file->u32(3 * 512 + 169), 0xFFFFFFFFu);
    EXPECT_EQ(c.file->u32(3 * 512 + 173), 0u);
    EXPECT_EQ(c.file->u32(3 * 512 + 177), 3u);
    EXPECT_EQ(std::memcmp(h + 509, "FFF", 3), 0);

    PRBasic<RFSystemFile> file = openFile(c.volume, 3);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->getLength(), 0);
    EXPECT_TRUE(file->isEof());
    uint8_t byte;
    EXPECT_FALSE(file->read(&byte, 1));
    // A read of zero bytes succeeds even at the end of the file, unlike the read of one byte
    // before it.
    EXPECT_TRUE(file->read(&byte, 0));
}

TEST(RFSystemFile, RefusesNamesThatDoNotFit)
{
    Container c;
    RFSystemFile file;
    EXPECT_FALSE(file.init(3, c.volume, ""));
    // 128 characters would fill the name field and leave no room for the terminating zero.
    EXPECT_FALSE(file.init(3, c.volume, MString(std::string(128, 'x').c_str())));
    EXPECT_FALSE(file.init(3, c.volume, MCString("a\0b", 3)));
    // Still the three blocks of a new container: a refused name must not make it grow.
    EXPECT_EQ(c.file->bytes.size(), 1536u);
}

// One file length with the number of data blocks it needs and whether the header must link to a
// continuation block.
struct SizeCase {
    size_t length;
    uint32_t dataBlocks;
    bool continuation;
};

TEST(RFSystemFile, DataBlocksAndContinuationBySize)
{
    // A data block carries 507 bytes after its 5-byte head, so 508 bytes need two. The header
    // lists 82 blocks, 82 * 507 = 41574 bytes, and one byte more needs a continuation. The last
    // case goes one block past a further 126.
    constexpr SizeCase kCases[] = {
        {1, 1, false},       {507, 1, false},       {508, 2, false},
        {41574, 82, false},  {41575, 83, true},     {41574 + 126 * 507 + 1, 82 + 127, true},
    };
    for (SizeCase const& k : kCases) {
        Container c;
        std::vector<uint8_t> const content = pattern(k.length, uint32_t(k.length));
        uint32_t const header = writeFile(c, content);
        size_t const h = header * 512;
        EXPECT_EQ(c.file->u32(h + 173), k.length);
        EXPECT_EQ(c.file->u32(h + 1) != 0xFFFFFFFFu, k.continuation) << k.length;

        // Follow the data chain through the next links.
        uint32_t block = c.file->u32(h + 181);
        uint32_t count = 0;
        std::vector<uint8_t> chained;
        // The count limit ends the walk if the links form a loop, yet allows one block too many,
        // so an overlong chain shows up as a wrong count.
        while (block != 0xFFFFFFFFu && count <= k.dataBlocks) {
            EXPECT_EQ(c.file->block(block)[0], 4);
            chained.insert(chained.end(), c.file->block(block) + 5, c.file->block(block) + 512);
            block = c.file->u32(block * 512 + 1);
            ++count;
        }
        EXPECT_EQ(count, k.dataBlocks) << k.length;
        // Cuts off the unused tail of the last block: 508 bytes come back as 2 * 507 = 1014 before
        // this.
        chained.resize(k.length);
        EXPECT_EQ(chained, content) << k.length;

        PRBasic<RFSystemFile> file = openFile(c.volume, header);
        ASSERT_TRUE(file) << k.length;
        std::vector<uint8_t> back(k.length);
        EXPECT_TRUE(file->read(back.data(), int32_t(back.size())));
        EXPECT_EQ(back, content) << k.length;
        EXPECT_TRUE(file->isEof());
    }
}

TEST(RFSystemFile, ReadsAreClampedAndShortReadsReported)
{
    Container c;
    std::vector<uint8_t> const content = pattern(1000);
    uint32_t const header = writeFile(c, content);
    PRBasic<RFSystemFile> file = openFile(c.volume, header);
    ASSERT_TRUE(file->goPos(990, IFile::kFromStart));
    std::vector<uint8_t> buffer(100, 0xAB);
    // Only 10 bytes are left at 990. The read answers false but still delivers them, moves to the
    // end and leaves the rest of the buffer alone.
    EXPECT_FALSE(file->read(buffer.data(), 100));
    EXPECT_EQ(file->getPos(), 1000);
    EXPECT_TRUE(std::equal(content.begin() + 990, content.end(), buffer.begin()));
    EXPECT_EQ(buffer[10], 0xAB);
    EXPECT_FALSE(file->read(buffer.data(), -1));
}

struct SeekCase {
    int32_t offset;
    uint16_t origin;
    bool ok;
    int32_t position; // after, starting from 100
};

TEST(RFSystemFile, GoPosOrigins)
{
    // Origin 0 counts from the start and 1 from the current position; 3 goes to the end whatever
    // the offset, and 2 and 7 are refused. Position 1000, just behind the last byte, is valid but
    // 1001 is not. A refused seek leaves the position at 100.
    constexpr SeekCase kCases[] = {
        {5, 1, true, 105},     {-100, 1, true, 0},  {-101, 1, false, 100}, {901, 1, false, 100},
        {0, 0, true, 0},       {1000, 0, true, 1000}, {1001, 0, false, 100}, {-1, 0, false, 100},
        {100, 3, true, 1000},  {-5, 3, true, 1000}, {0, 2, false, 100},    {0, 7, false, 100},
    };
    Container c;
    uint32_t const header = writeFile(c, pattern(1000));
    PRBasic<RFSystemFile> file = openFile(c.volume, header);
    for (SeekCase const& k : kCases) {
        ASSERT_TRUE(file->goPos(100, IFile::kFromStart));
        EXPECT_EQ(file->goPos(k.offset, k.origin), k.ok) << k.offset << "/" << k.origin;
        EXPECT_EQ(file->getPos(), k.position) << k.offset << "/" << k.origin;
    }
    EXPECT_TRUE(file->goEnd());
    EXPECT_TRUE(file->isEof());
    EXPECT_TRUE(file->goStart());
    EXPECT_EQ(file->getPos(), 0);
}

TEST(RFSystemFile, OverwriteInsideThenExtend)
{
    Container c;
    std::vector<uint8_t> content = pattern(1200);
    uint32_t const header = writeFile(c, content);
    PRBasic<RFSystemFile> file = openFile(c.volume, header);
    // Written at 600, this makes 43600 bytes, or 86 data blocks, so one call overwrites old
    // blocks, adds new ones and outgrows the header's 82 slots.
    std::vector<uint8_t> const patch = pattern(43000, 7);
    ASSERT_TRUE(file->goPos(600, IFile::kFromStart));
    ASSERT_TRUE(file->write(patch.data(), int32_t(patch.size())));
    content.resize(600);
    content.insert(content.end(), patch.begin(), patch.end());
    EXPECT_EQ(file->getLength(), int32_t(content.size()));

    PRBasic<RFSystemFile> again = openFile(c.reopen(), header);
    ASSERT_TRUE(again);
    std::vector<uint8_t> back(content.size());
    ASSERT_TRUE(again->read(back.data(), int32_t(back.size())));
    EXPECT_EQ(back, content);
    // Many small reads see the same bytes.
    ASSERT_TRUE(again->goStart());
    // 333 does not divide 507, so pieces start at shifting places in a block and some cross a
    // boundary, as bytes 333 to 665 do. The last piece has 310 bytes.
    for (size_t i = 0; i < content.size(); i += 333) {
        uint8_t piece[333];
        size_t const n = std::min<size_t>(333, content.size() - i);
        ASSERT_TRUE(again->read(piece, int32_t(n)));
        ASSERT_EQ(std::memcmp(piece, content.data() + i, n), 0) << i;
    }
}

TEST(RFSystemFile, LastWrittenTimeFollowsTheClock)
{
    Container c;
    uint32_t const header = writeFile(c, pattern(10));
    c.volume->now += 3600;
    PRBasic<RFSystemFile> file = openFile(c.volume, header);
    ASSERT_TRUE(file->goEnd());
    ASSERT_TRUE(file->write("x", 1));
    uint8_t const* h = c.file->block(header);
    // Byte 10 of each 12-byte time is the hour. Moving the clock by 3600 seconds may change the
    // second time only.
    EXPECT_EQ(h[137 + 10], 3); // created hour
    EXPECT_EQ(h[149 + 10], 4); // last written hour
}

TEST(RFSystemFile, CloneIsAnIndependentCursorUnlessReadWrite)
{
    Container c;
    std::vector<uint8_t> const content = pattern(2000);
    uint32_t const header = writeFile(c, content);
    PRBasic<RFSystemFile> file = openFile(c.volume, header);
    ASSERT_TRUE(file->goPos(700, IFile::kFromStart));
    PRBasic<IFile> copy = file->clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getPos(), 700);
    uint8_t a[100];
    ASSERT_TRUE(copy->read(a, 100));
    EXPECT_EQ(std::memcmp(a, content.data() + 700, 100), 0);
    EXPECT_EQ(file->getPos(), 700);
    // In mode 2 clone answers null instead of a second cursor.
    file->setMode(2);
    EXPECT_EQ(file->clone(), nullptr);
}

TEST(RFSystemFile, DeleteGivesEveryBlockBack)
{
    Container c;
    uint32_t const header = writeFile(c, pattern(41574 + 507 * 3));
    // Offset 129 counts the container's blocks and 145 the free ones. Rewriting the same amount
    // must leave the first unchanged and bring the second back to 0.
    uint32_t const count = c.file->u32(129);
    PRBasic<RFSystemFile> file = openFile(c.volume, header);
    ASSERT_TRUE(file->deleteFile(2));
    // 85 data blocks, one continuation block and the header.
    EXPECT_EQ(c.file->u32(145), 87u);
    EXPECT_EQ(c.file->u32(1024 + 173), 0u);
    PRBasic<RFSystemDir> root = new RFSystemDir(c.volume, 2, "!!ROOT!!");
    EXPECT_EQ(root->checkforFile("save.dat"), 0u);
    // Writing the same amount again reuses them all.
    writeFile(c, pattern(41574 + 507 * 3));
    EXPECT_EQ(c.file->u32(129), count);
    EXPECT_EQ(c.file->u32(145), 0u);
}

TEST(RFSystemFile, DamagedHeadersAndBlocksFailToOpenOrRead)
{
    Container c;
    // 42174 bytes take 84 data blocks, so the header has a continuation link for the "chain" case
    // to break.
    uint32_t const header = writeFile(c, pattern(41574 + 600));
    size_t const h = header * 512;
    uint32_t const firstData = c.file->u32(h + 181);
    std::vector<uint8_t> const good = c.file->bytes;

    struct Damage {
        char const* what;
        void (*apply)(TestFile&, size_t, uint32_t);
        // Whether init still succeeds. A wrong type byte in a data block comes to light only when
        // that block is read.
        bool opens;
    };
    Damage const kDamage[] = {
        {"type", [](TestFile& f, size_t h, uint32_t) { f.bytes[h] = 'i'; }, false},
        {"length", [](TestFile& f, size_t h, uint32_t) { f.setU32(h + 173, 0x7FFFFFFF); }, false},
        {"slot", [](TestFile& f, size_t h, uint32_t) { f.setU32(h + 181 + 8, 9999); }, false},
        {"chain", [](TestFile& f, size_t h, uint32_t) { f.setU32(h + 1, 0); }, false},
        {"name", [](TestFile& f, size_t h, uint32_t) { std::memset(f.bytes.data() + h + 9, 'x', 128); }, false},
        {"data type", [](TestFile& f, size_t, uint32_t d) { f.bytes[d * 512] = 'F'; }, true},
    };
    for (Damage const& d : kDamage) {
        // Each case starts from the intact bytes, so damage does not add up.
        c.file->bytes = good;
        d.apply(*c.file, h, firstData);
        int32_t const writes = c.file->writeAttempts;
        PRBasic<RFSystemFile> file = new RFSystemFile;
        bool const opened = file->init(header, c.volume);
        EXPECT_EQ(opened, d.opens) << d.what;
        if (opened) {
            std::vector<uint8_t> back(42174);
            EXPECT_FALSE(file->read(back.data(), int32_t(back.size()))) << d.what;
        }
        // Neither opening nor reading a damaged file may try to write to the container.
        EXPECT_EQ(c.file->writeAttempts, writes) << d.what;
    }
}

TEST(RFSystemFile, FailedTransfersAreReported)
{
    Container c;
    uint32_t const header = writeFile(c, pattern(3000));
    PRBasic<RFSystemFile> file = openFile(c.volume, header);
    // The second slot of the block list, which holds bytes 507 to 1013, so the failure comes in
    // the middle of the read.
    c.file->unreadable.insert(c.file->u32(header * 512 + 181 + 4));
    std::vector<uint8_t> back(3000);
    EXPECT_FALSE(file->read(back.data(), 3000));
    c.file->unreadable.clear();
    c.file->readOnly = true;
    // Six blocks hold 3042 bytes, so these 10 fit into the last one. Both the append and the
    // overwrite at the start therefore fail on writing existing blocks, not on getting a new one.
    ASSERT_TRUE(file->goEnd());
    EXPECT_FALSE(file->write(back.data(), 10));
    ASSERT_TRUE(file->goStart());
    EXPECT_FALSE(file->write(back.data(), 10));
}

} // namespace
