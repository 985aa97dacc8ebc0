/*
 * Checks the counted base class RBasic, its holder PRBasic and StRBasic for objects with a fixed
 * owner. Tracked objects raise a counter in the test when they are destroyed, so each test can say
 * when and how often that happens. A new object starts at count 0, a holder adds one and takes it
 * back, and the release that finds no further reference deletes.
 */
#include <corelib/RBasic.h>

#include <gtest/gtest.h>

namespace {

struct Tracked : RBasic {
    explicit Tracked(int* deletions = nullptr) : deletions(deletions) {}
    ~Tracked() override { if (deletions) ++*deletions; }

    int* deletions;
};

// Takes and drops a reference to itself while it dies.
struct SelfReferencing : Tracked {
    using Tracked::Tracked;
    // The holder lifts the count and drops it again inside the destructor. If that drop started
    // another deletion, the destructor would run a second time.
    ~SelfReferencing() override { PRBasic<SelfReferencing> self(this); }
};

TEST(RBasic, ReleaseWithoutReferenceDeletes)
{
    int deletions = 0;
    (new Tracked(&deletions))->release();
    EXPECT_EQ(deletions, 1);
}

TEST(RBasic, SecondOfTwoReleasesDeletes)
{
    int deletions = 0;
    auto* object = new Tracked(&deletions);
    object->addRef();
    object->addRef();
    object->release();
    EXPECT_EQ(deletions, 0);
    object->release();
    EXPECT_EQ(deletions, 1);
}

TEST(RBasic, HolderSelfAssignmentKeepsObject)
{
    int deletions = 0;
    PRBasic<Tracked> holder(new Tracked(&deletions));
    // Were the old object released before the new reference is taken, the count would pass through
    // 0 and delete the object that is being assigned.
    holder = static_cast<Tracked*>(holder);
    PRBasic<Tracked>& same = holder;
    holder = same;
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(PRBasic<Tracked>::getRefCount(holder), 1);
    PRBasic<Tracked>::release(holder);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(static_cast<Tracked*>(holder), nullptr);
}

TEST(RBasic, DestructorReferencingItselfDeletesOnce)
{
    int deletions = 0;
    { PRBasic<SelfReferencing> holder(new SelfReferencing(&deletions)); }
    EXPECT_EQ(deletions, 1);
}

TEST(RBasic, StaticObjectSurvivesBalancedReleases)
{
    int deletions = 0;
    {
        // StRBasic begins with a reference of its own: two holders lift the count to 3 and bring
        // it back to 1, so only the explicit delete ends the object.
        StRBasic<Tracked>* object = new StRBasic<Tracked>();
        object->deletions = &deletions;
        { PRBasic<Tracked> a(object), b(object); }
        object->addRef();
        object->release();
        EXPECT_EQ(deletions, 0);
        EXPECT_EQ(object->refCount(), 1);
        delete object;
    }
    EXPECT_EQ(deletions, 1);
}

TEST(RBasic, HandOutLowersCountAndKeepsObjectAlive)
{
    int deletions = 0;
    Tracked* made = nullptr;
    {
        PRBasic<Tracked> holder(new Tracked(&deletions));
        made = holder;
        // The count falls to 0 without a deletion, so whoever receives the pointer has to hold or
        // release it.
        Tracked* handed = holder.handOut();
        EXPECT_EQ(handed, made);
        EXPECT_EQ(static_cast<Tracked*>(holder), nullptr);
        EXPECT_EQ(made->refCount(), 0);
    }
    EXPECT_EQ(deletions, 0);

    // A second holder shares the object: the hand-out takes only its own share.
    PRBasic<Tracked> kept(made);
    PRBasic<Tracked> other(made);
    EXPECT_EQ(other.handOut(), made);
    EXPECT_EQ(made->refCount(), 1);
    PRBasic<Tracked>::release(kept);
    EXPECT_EQ(deletions, 1);
}

TEST(RBasic, HandOutOfUncountedOrEmptyHolder)
{
    PRBasic<Tracked> empty;
    EXPECT_EQ(empty.handOut(), nullptr);

    // The count never goes below 0, whatever set it there.
    int deletions = 0;
    PRBasic<Tracked> holder(new Tracked(&deletions));
    Tracked* object = holder;
    object->setRefCount(0);
    EXPECT_EQ(holder.handOut(), object);
    EXPECT_EQ(object->refCount(), 0);
    EXPECT_EQ(deletions, 0);
    // The holder is empty after the hand-out and drops nothing later, so this release is the one
    // that deletes.
    object->release();
    EXPECT_EQ(deletions, 1);
}

TEST(RBasic, ClassNumbers)
{
    ClassID id;
    ClassIDObject idObject;
    RBasic basic;
    EXPECT_EQ(id.getCID(), 1);
    EXPECT_EQ(idObject.getCID(), 2);
    EXPECT_EQ(basic.getCID(), 3);
}

} // namespace
