#include "RFSystemTestFile.h"

#include <vaultfs/IDirectory.h>
#include <vaultfs/RFSystem.h>
#include <vaultfs/RFSystemDir.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Bytes {
    size_t offset;
    std::vector<uint8_t> value;
};

// The fresh container named "Spieler" at 2026-12-31 03:04:05, written down
// from the block layouts; every byte not listed is zero.
std::vector<uint8_t> goldenFreshContainer()
{
    constexpr uint8_t time[] = {31, 0, 12, 0, 0xEA, 0x07, 5, 0, 4, 0, 3, 0};
    std::vector<Bytes> const set = {
        {0, {0x10}},
        {1, {'S', 'p', 'i', 'e', 'l', 'e', 'r'}},
        {129, {3, 0, 0, 0}},          // block count
        {133, {1, 0, 0, 0}},          // written at creation
        {141, {2, 0, 0, 0}},          // root folder
        {153, {1, 0, 0, 0}},          // first free-list block
        {512 + 0, {'G'}},             // free list: no next, no previous
        {512 + 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {1024 + 0, {'i'}},            // root folder header
        {1024 + 1, {0xFF, 0xFF, 0xFF, 0xFF}}, // no list block
        {1024 + 5, {0x00, 0x27, 0, 0}},       // hash("!!ROOT!!") = 39 * 256
        {1024 + 9, {'!', '!', 'R', 'O', 'O', 'T', '!', '!'}},
        {1024 + 137, std::vector<uint8_t>(time, time + 12)},
        {1024 + 149, std::vector<uint8_t>(time, time + 12)},
        {1024 + 165, {2, 0, 0, 0}},           // the root is its own parent
        {1024 + 169, {0xFF, 0xFF, 0xFF, 0xFF}},
        {1024 + 177, {2, 0, 0, 0}},           // last list block: itself
        {1024 + 509, {'i', 'i', 'i'}},
    };
    std::vector<uint8_t> bytes(1536, 0);
    for (Bytes const& b : set)
        std::memcpy(bytes.data() + b.offset, b.value.data(), b.value.size());
    return bytes;
}

TEST(RFSystem, FreshContainerMatchesGoldenBytes)
{
    Container c;
    ASSERT_EQ(c.file->bytes.size(), 1536u);
    std::vector<uint8_t> const golden = goldenFreshContainer();
    for (size_t i = 0; i < golden.size(); ++i)
        ASSERT_EQ(c.file->bytes[i], golden[i]) << "byte " << i;
    EXPECT_EQ(c.volume->currentDir, 2u);
    EXPECT_EQ(c.file->u32(129), 3u);
    EXPECT_EQ(c.file->u32(145), 0u);
}

TEST(RFSystem, FreeBlocksAreReusedLastFreedFirst)
{
    Container c;
    uint32_t const a = c.volume->getEmptyBlock();
    uint32_t const b = c.volume->getEmptyBlock();
    EXPECT_EQ(a, 3u);
    EXPECT_EQ(b, 4u);
    EXPECT_EQ(c.file->u32(129), 5u);
    // A handed-out block: 0x99, eight 0xFF, zeros.
    EXPECT_EQ(c.file->block(b)[0], 0x99);
    EXPECT_EQ(c.file->u32(b * 512 + 1), 0xFFFFFFFFu);
    EXPECT_EQ(c.file->u32(b * 512 + 5), 0xFFFFFFFFu);
    EXPECT_EQ(c.file->block(b)[9], 0);

    ASSERT_TRUE(c.volume->deleteBlock(a));
    ASSERT_TRUE(c.volume->deleteBlock(b));
    EXPECT_EQ(c.file->block(a)[0], 0x00);
    EXPECT_EQ(c.file->u32(a * 512 + 1), 0xFFFFFFFFu);
    EXPECT_EQ(c.file->u32(145), 2u);
    EXPECT_EQ(c.volume->getEmptyBlock(), b);
    EXPECT_EQ(c.volume->getEmptyBlock(), a);
    EXPECT_EQ(c.volume->getEmptyBlock(), 5u);
    EXPECT_EQ(c.file->u32(145), 0u);
}

TEST(RFSystem, DeleteRefusesDescriptorFreeListFreedAndOutsideBlocks)
{
    Container c;
    uint32_t const a = c.volume->getEmptyBlock();
    ASSERT_TRUE(c.volume->deleteBlock(a));
    std::vector<uint8_t> const before = c.file->bytes;
    for (uint32_t number : {0u, 1u, a, 99u, 0xFFFFFFFFu})
        EXPECT_FALSE(c.volume->deleteBlock(number)) << number;
    EXPECT_EQ(c.file->bytes, before);
}

TEST(RFSystem, FreeingMoreThanOneListHoldsAppendsLinkedListBlock)
{
    Container c;
    std::vector<uint32_t> taken;
    for (int i = 0; i < 126; ++i)
        taken.push_back(c.volume->getEmptyBlock());
    ASSERT_EQ(taken.back(), 128u);
    for (uint32_t n : taken)
        ASSERT_TRUE(c.volume->deleteBlock(n));
    // The 126th number needed a second list block, appended at the count.
    EXPECT_EQ(c.file->u32(129), 130u);
    EXPECT_EQ(c.file->u32(145), 126u);
    EXPECT_EQ(c.file->u32(512 + 1), 129u);              // block 1 -> 129
    EXPECT_EQ(c.file->block(129)[0], 'G');
    EXPECT_EQ(c.file->u32(129 * 512 + 1), 0xFFFFFFFFu);  // no next
    EXPECT_EQ(c.file->u32(129 * 512 + 5), 1u);           // previous: block 1
    EXPECT_EQ(c.file->u32(129 * 512 + 9), taken.back());

    // Every freed number comes back once, last first; the list blocks never.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        ASSERT_EQ(c.volume->getEmptyBlock(), *it);
    EXPECT_EQ(c.volume->getEmptyBlock(), 130u);
}

TEST(RFSystem, ListBlockAtFullStackIsAppendedNotPopped)
{
    // 125 free numbers fill block 1 exactly; freeing one more must not take
    // the new list block off the stack, where it would later be handed out.
    Container c;
    std::vector<uint32_t> taken;
    for (int i = 0; i < 127; ++i)
        taken.push_back(c.volume->getEmptyBlock());
    for (int i = 0; i < 125; ++i)
        ASSERT_TRUE(c.volume->deleteBlock(taken[i]));
    ASSERT_TRUE(c.volume->deleteBlock(taken[125]));
    ASSERT_TRUE(c.volume->deleteBlock(taken[126]));
    EXPECT_EQ(c.file->u32(145), 127u);
    std::set<uint32_t> handedOut;
    for (int i = 0; i < 127; ++i)
        handedOut.insert(c.volume->getEmptyBlock());
    EXPECT_EQ(handedOut, std::set<uint32_t>(taken.begin(), taken.end()));
    uint32_t const listBlock = c.file->u32(512 + 1);
    EXPECT_EQ(c.file->block(listBlock)[0], 'G');
}

TEST(RFSystem, OldLayoutFreeCountIsConverted)
{
    Container c;
    // Make room: 140 blocks, so 135 free numbers are plausible.
    for (int i = 0; i < 137; ++i)
        c.volume->getEmptyBlock();
    c.file->setU32(149, 2);
    c.file->setU32(145, 10);
    PRBasic<FixedClockVolume> again = c.reopen();
    EXPECT_EQ(again->descriptor.u32(145), 135u);
    EXPECT_EQ(c.file->u32(145), 135u);
    EXPECT_EQ(c.file->u32(149), 0u);
    EXPECT_EQ(c.file->u32(153), 1u);
    EXPECT_EQ(again->currentDir, 2u);
}

// A container of the older layout on a medium that cannot be written (a
// read-only walk, a disc) is still read; no block is taken or given back
// while the older descriptor stands on disk, even once writes work again.
TEST(RFSystem, OldLayoutThatCannotBeConvertedIsReadButNotChanged)
{
    Container c;
    {
        PRBasic<RFSystemDir> mount = new RFSystemDir;
        PRBasic<IDirectory> root = mount->openDir(RFSystemDir::kRootName, c.volume);
        ASSERT_TRUE(root);
        PRBasic<IFile> made = root->createFile("daten.txt");
        ASSERT_TRUE(made && made->write("Hallo", 5));
    }
    std::vector<uint32_t> taken;
    for (int i = 0; i < 137; ++i)
        taken.push_back(c.volume->getEmptyBlock());
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(c.volume->deleteBlock(taken[size_t(i)]));
    ASSERT_EQ(c.file->u32(145), 10u);
    c.file->setU32(149, 2);
    c.file->readOnly = true;
    std::vector<uint8_t> const before = c.file->bytes;

    PRBasic<FixedClockVolume> again = new FixedClockVolume;
    ASSERT_TRUE(again->openOldFSystem(c.file));
    EXPECT_EQ(again->descriptor.u32(145), 135u);
    PRBasic<RFSystemDir> mount = new RFSystemDir;
    PRBasic<IDirectory> root = mount->openDir(RFSystemDir::kRootName, again);
    ASSERT_TRUE(root);
    PRBasic<IFile> file = root->openFile("daten.txt", 1);
    char text[5] = {};
    ASSERT_TRUE(file && file->read(text, 5));
    EXPECT_EQ(std::string(text, 5), "Hallo");

    c.file->readOnly = false;
    EXPECT_EQ(again->getEmptyBlock(), RFSystem::kNone);
    EXPECT_FALSE(again->deleteBlock(taken[20]));
    EXPECT_EQ(c.file->bytes, before);
}

TEST(RFSystem, ImplausibleOldLayoutIsRefusedUnwritten)
{
    Container c;
    c.file->setU32(149, 0x01000000);
    int32_t const writes = c.file->writeAttempts;
    PRBasic<FixedClockVolume> again = new FixedClockVolume;
    EXPECT_FALSE(again->openOldFSystem(c.file));
    EXPECT_EQ(c.file->writeAttempts, writes);
}

TEST(RFSystem, FormattingReportsEveryFailedWrite)
{
    // Formatting writes: descriptor, free list, descriptor, root block (0x99),
    // descriptor, root header as file, root header as folder.
    for (int32_t allowed = 0; allowed < 7; ++allowed) {
        PRBasic<TestFile> file = new TestFile;
        file->writesLeft = allowed;
        PRBasic<FixedClockVolume> volume = new FixedClockVolume;
        EXPECT_FALSE(volume->createNewFSystem(file, "x")) << allowed;
    }
    PRBasic<TestFile> file = new TestFile;
    file->writesLeft = 7;
    PRBasic<FixedClockVolume> volume = new FixedClockVolume;
    EXPECT_TRUE(volume->createNewFSystem(file, "x"));
}

TEST(RFSystem, VolumeNameMustFitItsField)
{
    PRBasic<TestFile> file = new TestFile;
    PRBasic<FixedClockVolume> volume = new FixedClockVolume;
    EXPECT_FALSE(volume->createNewFSystem(file, MString(std::string(128, 'n').c_str())));
    EXPECT_TRUE(file->bytes.empty());
    EXPECT_TRUE(volume->createNewFSystem(file, MString(std::string(127, 'n').c_str())));
    EXPECT_EQ(file->bytes[127], 'n');
    EXPECT_EQ(file->bytes[128], 0);
}

TEST(RFSystem, GetEmptyBlockAnswersNoneOnEveryFailure)
{
    {
        Container c;
        c.file->unreadable.insert(0);
        EXPECT_EQ(c.volume->getEmptyBlock(), 0xFFFFFFFFu);
    }
    {
        Container c;
        c.file->readOnly = true;
        EXPECT_EQ(c.volume->getEmptyBlock(), 0xFFFFFFFFu);
    }
    {
        // The stack names a block that is not free.
        Container c;
        uint32_t const a = c.volume->getEmptyBlock();
        ASSERT_TRUE(c.volume->deleteBlock(a));
        c.file->setU32(512 + 9, 2);
        EXPECT_EQ(c.volume->getEmptyBlock(), 0xFFFFFFFFu);
    }
    {
        // A free count the chain cannot hold.
        Container c;
        c.file->setU32(145, 1000);
        EXPECT_EQ(c.volume->getEmptyBlock(), 0xFFFFFFFFu);
    }
    {
        // A block count the file does not back.
        Container c;
        c.file->setU32(129, 50);
        EXPECT_EQ(c.volume->getEmptyBlock(), 0xFFFFFFFFu);
    }
}

TEST(RFSystem, CyclicFreeListChainEnds)
{
    Container c;
    std::vector<uint32_t> taken;
    for (int i = 0; i < 260; ++i)
        taken.push_back(c.volume->getEmptyBlock());
    for (uint32_t n : taken)
        ASSERT_TRUE(c.volume->deleteBlock(n));
    // Point the second list block back at block 1.
    uint32_t const second = c.file->u32(512 + 1);
    c.file->setU32(second * 512 + 1, 1);
    EXPECT_EQ(c.volume->getEmptyBlock(), 0xFFFFFFFFu);
}

TEST(RFSystem, TwoVolumesOnOneFileSeeEachOthersBlocks)
{
    Container c;
    PRBasic<FixedClockVolume> other = c.reopen();
    EXPECT_EQ(c.volume->getEmptyBlock(), 3u);
    EXPECT_EQ(other->getEmptyBlock(), 4u);
    EXPECT_EQ(c.volume->getEmptyBlock(), 5u);
    EXPECT_TRUE(other->deleteBlock(5));
    EXPECT_EQ(c.volume->getEmptyBlock(), 5u);
}

TEST(RFSystem, BlockTransfersReportFailure)
{
    Container c;
    RFSystem::Block block;
    EXPECT_TRUE(c.volume->readBlock(&block, 2));
    EXPECT_FALSE(c.volume->readBlock(&block, 3)); // past the end
    c.file->unreadable.insert(2);
    EXPECT_FALSE(c.volume->readBlock(&block, 2));
    c.file->readOnly = true;
    EXPECT_FALSE(c.volume->writeBlock(&block, 1));
    PRBasic<RFSystem> empty = new RFSystem;
    EXPECT_FALSE(empty->readBlock(&block, 0));
    EXPECT_FALSE(empty->deleteBlock(3));
    EXPECT_EQ(empty->getEmptyBlock(), 0xFFFFFFFFu);
}

} // namespace
