/*
 * Checks the bitmap cache and MString's file reading on real files in a temporary folder. The
 * fixture sets up the global file manager and writes one small bitmap, and its destructor empties
 * the cache and gives the manager back. The last test runs without the fixture because it needs
 * the manager to be absent.
 */
#include <mediacore/BitmapCache.h>

#include "BitmapTestSupport.h"
#include "ImageTestSupport.h"

#include <corelib/MString.h>
#include <vaultfs/FileManager.h>

#include <gtest/gtest.h>
#include <testsupport/TempTree.h>

#include <filesystem>

namespace {

class CacheOnDisk : public ::testing::Test {
protected:
    CacheOnDisk()
    {
        tree.folder("save");
        globalFileManagement = new FileManager((tree.windows("save") + "\\").c_str(), "D:\\", "C:\\Prog\\", nullptr);
        auto b = makeBitmap(6, 3, 2);
        b->setName("Baum");
        tree.file("baum.myp", mpicBytes(*b));
    }
    ~CacheOnDisk() override
    {
        cache.clear();
        // The ReadFile test asserts that no manager is set, so none may be left behind.
        PRBasic<FileManager>::release(globalFileManagement);
    }

    std::string name(const char* file) const { return tree.windows(file); }

    TempTree tree;
    StRBasic<BitmapCache> cache;
};

TEST_F(CacheOnDisk, SameNameGivesTheSameBitmapLoadedOnce)
{
    RBitmap* first = cache.getElem(name("baum.myp").c_str());
    ASSERT_TRUE(first->isCreated());
    EXPECT_STREQ(first->getName().getStr(), "Baum");
    // With the file gone, a second hit can come from memory alone, and a read after clear has to
    // fail.
    std::filesystem::remove(tree.path("baum.myp"));
    EXPECT_EQ(cache.getElem(name("baum.myp").c_str()), first) << "not read again";
    cache.clear();
    EXPECT_FALSE(cache.getElem(name("baum.myp").c_str())->isCreated()) << "read again after clear";
}

TEST_F(CacheOnDisk, MissingFilesAreCachedEmpty)
{
    RBitmap* missing = cache.getElem(name("fehlt.myp").c_str());
    EXPECT_FALSE(missing->isCreated());
    EXPECT_EQ(missing->getBaseSize(), MSPoint(0, 0));
    // A valid file now appears under the missed name; the same empty bitmap coming back shows that
    // the miss itself is cached.
    auto b = makeBitmap(6, 3, 2);
    tree.file("fehlt.myp", mpicBytes(*b));
    EXPECT_EQ(cache.getElem(name("fehlt.myp").c_str()), missing);
    EXPECT_FALSE(missing->isCreated()) << "not tried again";
}

TEST_F(CacheOnDisk, CopiesAreDistinctWithEqualContent)
{
    RBitmap* a = cache.getCopy(name("baum.myp").c_str());
    RBitmap* b = cache.getCopy(name("baum.myp").c_str());
    EXPECT_NE(a, b);
    EXPECT_NE(a, cache.getElem(name("baum.myp").c_str()));
    // One reference means the cache keeps no hold on the copy, so the test has to release both
    // copies.
    EXPECT_EQ(a->refCount(), 1);
    expectSameBitmap(*a, *b);
    a->release();
    b->release();
}

TEST_F(CacheOnDisk, TheGlobalCacheIsCreatedOnFirstUse)
{
    EXPECT_TRUE(globalBitmapCache->getElem(name("baum.myp").c_str())->isCreated());
    Singleton_BitmapCache::deInit();
    EXPECT_EQ(Singleton_BitmapCache::instance, nullptr);
}

TEST_F(CacheOnDisk, ReadFileGoesThroughTheFileManager)
{
    tree.file("leer.txt", "");
    // The explicit length keeps the zero byte, at which a plain literal would end.
    tree.file("text.txt", std::string("a\0b", 3));
    // Starts with text so that reading the empty file has to replace it.
    MString s("alt");
    EXPECT_TRUE(s.readFile(name("leer.txt").c_str()));
    EXPECT_EQ(s.strLen(), 0);
    EXPECT_TRUE(s.readFile(name("text.txt").c_str()));
    EXPECT_EQ(std::string(s.getStr(), 3), std::string("a\0b", 3));
    EXPECT_FALSE(s.readFile(name("fehlt.txt").c_str()));
}

TEST(ReadFile, WithoutAFileManagerAnswersFalse)
{
    ASSERT_FALSE(globalFileManagement);
    TempTree tree;
    tree.file("text.txt", "abc");
    MString s;
    EXPECT_FALSE(s.readFile(tree.windows("text.txt").c_str()));
}

} // namespace
