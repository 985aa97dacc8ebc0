/*
 * Checks the clip tree of an animation: lookup by name and state, insertion around a neighbour,
 * path texts, and the frame tables inside a clip. The fixture supplies a fresh animation and its
 * root folder, and the tests fill them through the shared helpers. Results are mostly compared as
 * flat strings of names or ids, so that order and content are checked together.
 */
#include <mediacore/AnimList.h>
#include <mediacore/MemAnimation.h>

#include "AnimTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace animtest;

namespace {

// Each name is followed by a space, the last one too, so expectations end in a blank and an empty
// folder gives an empty string.
std::string names(AnimListList* folder)
{
    std::string out;
    RDListIterator<AnimListElem> cursor(folder->getAnimList());
    for (AnimListElem* e = cursor.goFirst(); e; e = cursor.goNext())
        out += std::string(e->getName().getStr()) + " ";
    return out;
}

class ClipTree : public testing::Test {
protected:
    StRBasic<MemAnimation> animation;
    // Initialised from the member above, so the two must stay in this order. It is a plain pointer
    // into that animation.
    AnimListList* root = animation.getRootList();
};

TEST_F(ClipTree, LookupsAreCaseBlindFirstMatchAndOnlyInTheFolder)
{
    // Two clips differ only in case and a folder shares their name: findAnim must return the
    // earlier clip, and findPath must pass over both clips.
    AnimListAnim* first = addClip(animation, root, "Walk", 1, {});
    AnimListAnim* second = addClip(animation, root, "walk", 1, {});
    AnimListList* folder = addFolder(animation, root, "Walk");
    AnimListAnim* inner = addClip(animation, folder, "deep", 1, {});
    AnimListAnim* states = addClip(animation, root, "turn", 1, {});
    // Only the start state changes; the end state stays "default". A lookup must match both states
    // as well as the name, so "default" and "right" find nothing.
    states->setStartState("Left");
    EXPECT_EQ(root->findAnim("DEFAULT", "WALK", "default"), first);
    EXPECT_NE(root->findAnim("default", "walk", "default"), second);
    EXPECT_EQ(root->findPath("wALK"), folder) << "the folder, not the clip of that name";
    EXPECT_EQ(root->findAnim("default", "deep", "default"), nullptr) << "only the folder's own children";
    EXPECT_EQ(folder->findAnim("default", "deep", "default"), inner);
    EXPECT_EQ(root->findAnim("default", "turn", "default"), nullptr);
    EXPECT_EQ(root->findAnim("left", "turn", "default"), states);
    EXPECT_EQ(root->findAnim("right", "turn", "default"), nullptr);
    EXPECT_EQ(root->findPath("deep"), nullptr);
}

TEST_F(ClipTree, InsertionsAroundNodesInAndOutsideTheFolder)
{
    // The node called foreign is never put into a folder; it serves as a neighbour that cannot be
    // found.
    PRBasic<AnimListAnim> a = animation.newAnimListAnim(), b = animation.newAnimListAnim(),
                          c = animation.newAnimListAnim(), d = animation.newAnimListAnim(),
                          foreign = animation.newAnimListAnim(), e = animation.newAnimListAnim();
    a->setName("a");
    b->setName("b");
    c->setName("c");
    d->setName("d");
    e->setName("e");
    root->addAnim(a);
    root->addAnimHead(b);
    EXPECT_EQ(names(root), "b a ");
    // The new node comes first in the call, the neighbour second.
    root->addAnimAfter(c, b);
    EXPECT_EQ(names(root), "b c a ");
    root->addAnimBefore(d, a);
    EXPECT_EQ(names(root), "b c d a ");
    root->addAnimAfter(e, foreign);
    EXPECT_EQ(names(root), "b c d a e ") << "after a node not in the folder: at the tail";
    PRBasic<AnimListAnim> f = animation.newAnimListAnim();
    f->setName("f");
    root->addAnimBefore(f, foreign);
    EXPECT_EQ(names(root), "f b c d a e ") << "before a node not in the folder: at the head";
    EXPECT_EQ(f->getParent(), root);
}

TEST_F(ClipTree, PathsNameTheFoldersBetweenRootAndNode)
{
    AnimListList* outer = addFolder(animation, root, "outer");
    AnimListList* inner = addFolder(animation, outer, "inner");
    AnimListAnim* top = addClip(animation, root, "top", 1, {});
    AnimListAnim* deep = addClip(animation, inner, "deep", 1, {});
    EXPECT_STREQ(top->getPath().getStr(), "");
    // A path holds the folders above the node, each with a trailing slash. It leaves out the root
    // and the node's own name, so a clip directly in the root has an empty path.
    EXPECT_STREQ(deep->getPath().getStr(), "outer/inner/");
    EXPECT_STREQ(inner->getPath().getStr(), "outer/");
    addClip(animation, root, "second", 1, {});
    // The caller owns the returned array, hence the unique_ptr.
    std::unique_ptr<ZnArray<RMString>> list(root->getAnimNameList());
    ASSERT_EQ(list->getSize(), 2) << "folders are skipped";
    EXPECT_STREQ(list->getElemAt(0)->str.getStr(), "top");
    EXPECT_STREQ(list->getElemAt(1)->str.getStr(), "second");
}

TEST_F(ClipTree, TablesStayOrderedByObjectIdAndFollowTheFrameCount)
{
    // The tables are given as 5, 1, 3 on purpose, to show that the clip sorts them by object id.
    AnimListAnim* clip = addClip(animation, root, "c", 2, {{5, 2, 1}, {1, 2, 1}, {3, 2, 1}});
    PRBasic<AnimObjectFrames> replacement = new AnimObjectFrames(clip);
    // Id 3 is already present, so this table takes the place of the old one and the clip still has
    // three.
    replacement->setId(3);
    replacement->setAnzFC(2, 2);
    clip->setObjectFrames(replacement);
    std::string ids;
    RDListIterator<AnimObjectFrames> cursor(clip->getObjectFrames());
    for (AnimObjectFrames* t = cursor.goFirst(); t; t = cursor.goNext())
        ids += std::to_string(t->getObjectId()) + " ";
    EXPECT_EQ(ids, "1 3 5 ");
    EXPECT_EQ(tableOf(clip, 1), replacement);
    // Changing the clip's frame count must resize every table from 2 to 4 frames, the replacement
    // included.
    clip->setAnzFrames(4);
    for (AnimObjectFrames* t = cursor.goFirst(); t; t = cursor.goNext())
        EXPECT_EQ(t->getAnzFrames(), 4);
    EXPECT_EQ(replacement->getAnzChannels(), 2) << "channels are kept";
}

} // namespace
