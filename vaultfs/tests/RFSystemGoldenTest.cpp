// One fixed sequence of container changes gives exactly the bytes of
// data/golden.fsy, on a memory file and on a disk file alike: how blocks are
// taken, filled, linked and given back (free stack order, continuation
// blocks, folder list blocks, patterns left in freed blocks) is part of the
// container format that older readers see, so a faster write path must leave
// every byte as it was.
//
// The sequence covers creates, writes of many sizes (inside a block, up to
// and across block boundaries, past the header's block list and across a
// continuation block), appends in 4 KiB and 64 KiB calls, rewrites inside a
// file and across its end, renames of files and folders, removes that fill
// and drain the free stack, an emptied file and folders with list blocks.
//
// KULISSE_WRITE_GOLDEN=1 writes data/golden.fsy from the memory run instead
// of comparing (only for a deliberate change of the format).
#include "RFSystemTestFile.h"

#include <testsupport/TempTree.h>

#include <vaultfs/RDiskFile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string const kGolden = std::string(KULISSE_TEST_DATA) + "/golden.fsy";

std::vector<uint8_t> bytesOf(uint32_t size, uint32_t seed)
{
    std::vector<uint8_t> out(size);
    for (uint32_t i = 0; i < size; ++i)
        out[i] = uint8_t((i + seed) * 2654435761u >> 24);
    return out;
}

bool writeBytes(IFile* file, uint32_t size, uint32_t seed)
{
    std::vector<uint8_t> const data = bytesOf(size, seed);
    return file->write(data.data(), int32_t(size));
}

// Appends `total` bytes in calls of `chunk` bytes (the last one shorter).
bool writeInCalls(IFile* file, uint32_t total, uint32_t chunk, uint32_t seed)
{
    for (uint32_t done = 0; done < total; done += chunk)
        if (!writeBytes(file, std::min(chunk, total - done), seed + done))
            return false;
    return true;
}

// The sequence of changes; every step must succeed.
void runScript(RFSystem* volume)
{
    PRBasic<IDirectory> root = mountRoot(volume);
    ASSERT_TRUE(root);

    // Sizes inside a block, to its end, one past it, across several.
    {
        PRBasic<IFile> file = root->createFile("a.txt");
        ASSERT_TRUE(file);
        for (uint32_t size : {100u, 407u, 1u, 1500u, 0u, 506u, 508u})
            ASSERT_TRUE(writeBytes(file, size, size)) << size;
    }
    // A folder with a file past the header's 82 blocks and across the first
    // continuation block's end, in 64 KiB and 4 KiB calls.
    PRBasic<IDirectory> folder = root->createDir("Ordner", volume);
    ASSERT_TRUE(folder);
    {
        PRBasic<IFile> file = folder->createFile("tief.bin");
        ASSERT_TRUE(file);
        ASSERT_TRUE(writeBytes(file, 50000, 7));
        ASSERT_TRUE(writeInCalls(file, 65536 + 3 * 4096 + 100, 4096, 11));
        ASSERT_TRUE(writeBytes(file, 65536, 13));
    }
    // Rewrites inside the file, across blocks, and across its end.
    {
        PRBasic<IFile> file = root->openFile("a.txt", 2);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->goPos(300, IFile::kFromStart));
        ASSERT_TRUE(writeBytes(file, 1000, 17));
        ASSERT_TRUE(file->goPos(file->getLength() - 200, IFile::kFromStart));
        ASSERT_TRUE(writeBytes(file, 900, 19));
        ASSERT_TRUE(file->goPos(5, IFile::kFromStart));
        ASSERT_TRUE(writeBytes(file, 3, 23));
    }
    // Enough entries for two folder list blocks, of sizes 0 to 1200.
    for (uint32_t i = 0; i < 110; ++i) {
        PRBasic<IFile> file = root->createFile(("e" + std::to_string(i)).c_str());
        ASSERT_TRUE(file) << i;
        ASSERT_TRUE(writeBytes(file, i * 11 % 1201, i)) << i;
    }
    {
        PRBasic<IFile> file = root->createFile("gross");
        ASSERT_TRUE(file);
        ASSERT_TRUE(writeBytes(file, 130 * 507, 29));
    }
    ASSERT_TRUE(root->rename("e3", "umbenannt"));
    ASSERT_TRUE(root->rename("Ordner", "Mappe"));
    ASSERT_TRUE(root->remove("e5", false));
    ASSERT_TRUE(root->remove("e100", false));
    // 130 blocks go onto the free stack, which grows a list block; the files
    // after it take them back in stack order, then append.
    ASSERT_TRUE(root->remove("gross", false));
    {
        PRBasic<IFile> file = root->createFile("neu");
        ASSERT_TRUE(file);
        ASSERT_TRUE(writeInCalls(file, 30000, 4096, 31));
        ASSERT_TRUE(writeBytes(file, 65536, 37));
    }
    // Creating an existing file empties it.
    {
        PRBasic<IFile> file = root->createFile("E7");
        ASSERT_TRUE(file);
        ASSERT_TRUE(writeBytes(file, 2000, 41));
    }
    PRBasic<IDirectory> moved = root->openDir("Mappe", volume);
    ASSERT_TRUE(moved);
    PRBasic<IDirectory> inner = moved->createDir("innen", volume);
    ASSERT_TRUE(inner);
    {
        PRBasic<IFile> file = inner->createFile("x");
        ASSERT_TRUE(file);
        ASSERT_TRUE(writeBytes(file, 3000, 43));
    }
    ASSERT_TRUE(moved->remove("tief.bin", false));
    ASSERT_TRUE(root->remove("Mappe", true));
    {
        PRBasic<IFile> file = root->createFile("zuletzt");
        ASSERT_TRUE(file);
        ASSERT_TRUE(writeInCalls(file, 20000, 4096, 47));
    }
}

std::vector<uint8_t> golden()
{
    std::ifstream in(kGolden, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RFSystemGolden, MemoryContainerHasTheGoldenBytes)
{
    Container container;
    runScript(container.volume);
    if (std::getenv("KULISSE_WRITE_GOLDEN")) {
        std::ofstream out(kGolden, std::ios::binary);
        out.write(reinterpret_cast<char const*>(container.file->bytes.data()), std::streamsize(container.file->bytes.size()));
        GTEST_SKIP() << "wrote " << kGolden;
    }
    std::vector<uint8_t> const expected = golden();
    ASSERT_FALSE(expected.empty()) << kGolden;
    ASSERT_EQ(container.file->bytes.size(), expected.size());
    EXPECT_TRUE(container.file->bytes == expected);
}

TEST(RFSystemGolden, DiskContainerHasTheGoldenBytes)
{
    TempTree tree;
    {
        PRBasic<RDiskFile> file = new RDiskFile;
        ASSERT_TRUE(file->open(tree.windows("golden.fsy").c_str(), RDiskFile::kModeCreate));
        PRBasic<FixedClockVolume> volume = new FixedClockVolume;
        ASSERT_TRUE(volume->createNewFSystem(file, "Spieler"));
        runScript(volume);
    }
    std::string const written = tree.read("golden.fsy");
    std::vector<uint8_t> const expected = golden();
    ASSERT_FALSE(expected.empty()) << kGolden;
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), reinterpret_cast<uint8_t const*>(written.data())));
}

// A file read from its start in calls of `chunk` bytes.
std::string readInCalls(IDirectory* dir, char const* name, int32_t chunk)
{
    PRBasic<IFile> file = dir->openFile(name, 1);
    if (!file)
        return "<missing>";
    std::string text(size_t(file->getLength()), '\0');
    for (int32_t done = 0; done < int32_t(text.size()); done += chunk)
        if (!file->read(text.data() + done, std::min(chunk, int32_t(text.size()) - done)))
            return "<unreadable>";
    return text;
}

// Reads from the disk file's view give what reads from a memory file give,
// in calls of every size, also while a file grows past what was mapped.
TEST(RFSystemGolden, DiskAndMemoryContainersReadAlike)
{
    TempTree tree;
    Container memory;
    runScript(memory.volume);
    PRBasic<IDirectory> memoryRoot = mountRoot(memory.volume);

    PRBasic<RDiskFile> file = new RDiskFile;
    ASSERT_TRUE(file->open(tree.windows("read.fsy").c_str(), RDiskFile::kModeCreate));
    PRBasic<FixedClockVolume> volume = new FixedClockVolume;
    ASSERT_TRUE(volume->createNewFSystem(file, "Spieler"));
    runScript(volume);
    PRBasic<IDirectory> diskRoot = mountRoot(volume);

    for (char const* name : {"a.txt", "neu", "E7", "zuletzt", "e1", "e9", "e109"})
        for (int32_t chunk : {1, 5, 507, 508, 4096, 65536}) {
            std::string const expected = readAll(memoryRoot, name);
            ASSERT_GT(expected.size(), 0u) << name;
            EXPECT_EQ(readInCalls(diskRoot, name, chunk), expected) << name << " in " << chunk;
        }

    PRBasic<IFile> growing = diskRoot->createFile("wachsend");
    ASSERT_TRUE(growing);
    std::vector<uint8_t> const data = bytesOf(3 << 20, 53);
    for (uint32_t done = 0; done < data.size(); done += 65536) {
        ASSERT_TRUE(growing->write(data.data() + done, 65536));
        std::vector<uint8_t> back(done + 65536);
        ASSERT_TRUE(growing->goStart());
        ASSERT_TRUE(growing->read(back.data(), int32_t(back.size())));
        ASSERT_TRUE(std::equal(back.begin(), back.end(), data.begin())) << done;
    }
}

} // namespace
