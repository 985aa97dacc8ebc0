/*
 * Checks that a cache of loaded animations reads a file once per path until it is cleared, and
 * that copies taken from it can be built separately. The fixture maps a temporary folder to drive
 * T and installs a global file manager; each test writes a small animation there, loads it through
 * the cache and then changes the disk behind it. Whether objects are present tells a real load
 * from an empty one.
 */
#include <mediacore/MemAnimCache.h>

#include "AnimTestSupport.h"

#include <platform/Drives.h>
#include <vaultfs/FileManager.h>

#include <gtest/gtest.h>
#include <testsupport/TempTree.h>

#include <filesystem>

using namespace animtest;

namespace {

class AnimationCache : public testing::Test {
protected:
    AnimationCache()
    {
        tree.folder("save");
        EXPECT_TRUE(platform::addDrive('T', tree.path(), DRIVE_FIXED));
        globalFileManagement = new FileManager((tree.windows("save") + "\\").c_str(), "D:\\", "C:\\Prog\\", nullptr);
    }
    ~AnimationCache() override
    {
        // The cache member outlives this destructor body, so it is emptied here while the file
        // manager still exists.
        cache.clear();
        PRBasic<FileManager>::release(globalFileManagement);
        platform::reloadDrives();
    }

    void writeFile(const char* name)
    {
        StRBasic<MemAnimation> source;
        addImage(source, 1, 2, 2, 0xFF);
        setCell(addObject(source, 0, 1)->getBaseFrame(0), 1, 3, 4);
        ASSERT_TRUE(source.saveAnimation((std::string("T:\\") + name).c_str()));
    }

    TempTree tree;
    StRBasic<MemAnimCache> cache;
};

TEST_F(AnimationCache, AFileIsReadOnceUntilTheCacheIsCleared)
{
    writeFile("walk.ani");
    MemAnimation* shared = cache.getElem("T:\\walk.ani");
    ASSERT_NE(shared->getObjects()->getFirst(), nullptr);
    // With the file gone, a second read could only give an empty animation.
    std::filesystem::remove(tree.path("walk.ani"));
    EXPECT_EQ(cache.getElem("T:\\walk.ani"), shared) << "not read again";
    PRBasic<MemAnimation> a = cache.getCopy("T:\\walk.ani");
    PRBasic<MemAnimation> b = cache.getCopy("T:\\walk.ani");
    EXPECT_NE(a, b);
    EXPECT_EQ(a->refCount(), 1) << "handed out with no other holder";
    for (MemAnimation* copy : {static_cast<MemAnimation*>(a), static_cast<MemAnimation*>(b)}) {
        EXPECT_EQ(copy->getImageList(), shared->getImageList());
        AnimObject* object = copy->getObjects()->getFirst();
        ASSERT_NE(object, nullptr);
        EXPECT_NE(object, shared->getObjects()->getFirst());
        copy->initBuild();
        copy->finishBuild();
        // The copy's sprite points at the very bitmap of the shared pool, so building it
        // duplicates no pixels.
        EXPECT_EQ(object->getSprite()->getBitmap(), shared->getImage(1)->getBitmap());
        EXPECT_EQ(object->getSprite()->getOffset(), MSPoint(3, 4));
    }
    cache.clear();
    EXPECT_EQ(cache.getElem("T:\\walk.ani")->getObjects()->getFirst(), nullptr) << "read again: the file is gone";
    EXPECT_NE(a->getObjects()->getFirst(), nullptr) << "clones keep what they share";
}

TEST_F(AnimationCache, AFailedLoadIsCachedEmptyUntilCleared)
{
    MemAnimation* missing = cache.getElem("T:\\late.ani");
    EXPECT_EQ(missing->getObjects()->getFirst(), nullptr);
    writeFile("late.ani");
    // The file exists by now, yet the empty result of the first attempt still answers for this
    // path.
    EXPECT_EQ(cache.getElem("T:\\late.ani"), missing);
    EXPECT_EQ(missing->getObjects()->getFirst(), nullptr);
    cache.clear();
    EXPECT_NE(cache.getElem("T:\\late.ani")->getObjects()->getFirst(), nullptr);
}

TEST(AnimationCacheSingleton, TheGlobalCacheIsMadeOnFirstUse)
{
    EXPECT_NE(globalMemAnimationCache.get(), nullptr);
    EXPECT_EQ(globalMemAnimationCache.get(), Singleton_MemAnimCache::instance);
}

} // namespace
