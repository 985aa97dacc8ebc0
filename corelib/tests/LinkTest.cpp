#include <corelib/Link.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct CountedLink : Link {
    explicit CountedLink(int* deletions) : deletions(deletions) {}
    ~CountedLink() override { ++*deletions; }
    int* deletions;
};

TEST(Link, SetLinkGivesOneReferencePerEnd)
{
    int deletions = 0;
    Linkable a, b;
    auto* link = new CountedLink(&deletions);
    link->setLink(&a, &b);
    EXPECT_EQ(link->refCount(), 2);
    EXPECT_EQ(link->getEndA(), &a);
    EXPECT_EQ(link->getEndB(), &b);
    EXPECT_EQ(a.getLinkCount(), 1);
    EXPECT_EQ(b.getLinkCount(), 1);

    link->removeLink();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(a.getLinkCount(), 0);
    EXPECT_EQ(b.getLinkCount(), 0);
}

TEST(Link, RelinkingCutsTheFormerConnection)
{
    int deletions = 0;
    Linkable a, b, c;
    PRBasic<CountedLink> link(new CountedLink(&deletions));
    link->setLink(&a, &b);
    link->setLink(&a, &c);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(link->refCount(), 3);
    EXPECT_EQ(a.getLinkCount(), 1);
    EXPECT_EQ(b.getLinkCount(), 0);
    EXPECT_EQ(c.getLinkCount(), 1);
}

TEST(Link, DestroyedEndCutsEveryLinkAtBothEnds)
{
    int deletions = 0;
    Linkable b, c;
    PRBasic<CountedLink> heldElsewhere(new CountedLink(&deletions));
    {
        Linkable a;
        (new CountedLink(&deletions))->setLink(&a, &b);
        (new CountedLink(&deletions))->setLink(&c, &a);
        heldElsewhere->setLink(&a, &c);
        EXPECT_EQ(a.getLinkCount(), 3);
    }
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(b.getLinkCount(), 0);
    EXPECT_EQ(c.getLinkCount(), 0);
    EXPECT_EQ(heldElsewhere->refCount(), 1);
    EXPECT_EQ(heldElsewhere->getEndA(), nullptr);
    EXPECT_EQ(heldElsewhere->getEndB(), nullptr);
}

TEST(Link, LinkWithBothEndsOnOneObjectIsDeletedOnce)
{
    int deletions = 0;
    {
        Linkable a;
        (new CountedLink(&deletions))->setLink(&a, &a);
        EXPECT_EQ(a.getLinkCount(), 2);
    }
    EXPECT_EQ(deletions, 1);
}

// Capacity moves in multiples of 16 and shrinks only when 128 or more
// entries are spare (or nothing is needed).
TEST(Link, LinkArrayCapacityFollowsTheRoundingRule)
{
    int deletions = 0;
    Linkable hub;
    std::vector<std::unique_ptr<Linkable>> others;
    std::vector<Link*> links;
    for (int i = 0; i < 200; ++i) {
        others.push_back(std::make_unique<Linkable>());
        links.push_back(new CountedLink(&deletions));
        links.back()->setLink(&hub, others.back().get());
    }
    EXPECT_EQ(hub.getLinkCapacity(), 208);
    while (hub.getLinkCount() > 10) {
        links.back()->removeLink();
        links.pop_back();
    }
    EXPECT_LT(hub.getLinkCapacity(), 208);
    EXPECT_EQ(hub.getLinkCapacity(), 80) << "shrank when 208 - 80 reached 128, not later";

    Linkable small;
    std::vector<Link*> few;
    for (int i = 0; i < 20; ++i) {
        few.push_back(new CountedLink(&deletions));
        few.back()->setLink(&small, others[static_cast<size_t>(i)].get());
    }
    EXPECT_EQ(small.getLinkCapacity(), 32);
    for (int i = 0; i < 10; ++i)
        few[static_cast<size_t>(i)]->removeLink();
    EXPECT_EQ(small.getLinkCount(), 10);
    EXPECT_EQ(small.getLinkCapacity(), 32);

    small.removeAllLinks();
    EXPECT_EQ(small.getLinkCount(), 0);
    EXPECT_EQ(small.getLinkCapacity(), 0);
}

} // namespace
