// The seed containers of the container fuzz target, built through the
// container classes. Each seed must equal its file in the corpus, and it is
// opened and read back here; with KULISSE_CONTAINER_CORPUS set to a folder
// the seeds are written there instead of compared:
//   KULISSE_CONTAINER_CORPUS=fuzz/corpus/container build/vaultfs/vaultfs_tests --gtest_filter='RFSystemCorpus.*'
#include "RFSystemTestFile.h"

#include <vaultfs/RFSystemDir.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Seed {
    char const* name;
    void (*build)(Container&, IDirectory* root);
};

bool put(IDirectory* dir, char const* name, std::string const& text)
{
    PRBasic<IFile> file = dir->createFile(name);
    return file && file->write(text.data(), int32_t(text.size()));
}

constexpr Seed kSeeds[] = {
    // The three blocks of a fresh container.
    {"fresh.fsy", [](Container&, IDirectory*) {}},
    // Files of one and two data blocks, a subfolder with a file, a rename and
    // a removal, so the free stack holds numbers.
    {"small_tree.fsy",
     [](Container& c, IDirectory* root) {
         put(root, "a.txt", "hallo");
         put(root, "b.sav", std::string(600, 'b'));
         PRBasic<IDirectory> maps = root->createDir("maps", c.volume);
         put(maps, "m1.dat", std::string(1200, 'm'));
         root->rename("a.txt", "A2.txt");
         root->remove("b.sav", false);
     }},
    // A file one block past the header's list: one continuation block.
    {"continuation.fsy", [](Container&, IDirectory* root) { put(root, "big.bin", std::string(41575, 'z')); }},
    // 45 entries: the header's pairs and a first list block.
    {"list_block.fsy",
     [](Container&, IDirectory* root) {
         for (int i = 0; i < 45; ++i)
             put(root, ("e" + std::to_string(i)).c_str(), "");
     }},
    // The older free-list layout: offset 149 counts the list blocks in use.
    {"old_layout.fsy",
     [](Container& c, IDirectory* root) {
         put(root, "x", "y");
         c.file->setU32(149, 1);
     }},
};

TEST(RFSystemCorpus, SeedsOpenAndRead)
{
    char const* out = std::getenv("KULISSE_CONTAINER_CORPUS");
    std::filesystem::path const corpus =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz" / "corpus" / "container";
    for (Seed const& seed : kSeeds) {
        Container c;
        {
            PRBasic<RFSystemDir> mount = new RFSystemDir;
            PRBasic<IDirectory> root = mount->openDir(RFSystemDir::kRootName, c.volume);
            ASSERT_TRUE(root);
            seed.build(c, root);
        }
        // The seed is the container as built: opening it below may convert it.
        std::vector<uint8_t> const built = c.file->bytes;
        if (out) {
            std::ofstream file(std::string(out) + "/" + seed.name, std::ios::binary);
            file.write(reinterpret_cast<char const*>(built.data()), std::streamsize(built.size()));
        } else {
            std::ifstream in(corpus / seed.name, std::ios::binary);
            std::vector<uint8_t> const stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(stored, built) << seed.name;
        }
        PRBasic<FixedClockVolume> again = new FixedClockVolume;
        ASSERT_TRUE(again->openOldFSystem(c.file)) << seed.name;
        PRBasic<RFSystemDir> mount = new RFSystemDir;
        EXPECT_TRUE(mount->openDir(RFSystemDir::kRootName, again)) << seed.name;
    }
}

} // namespace
