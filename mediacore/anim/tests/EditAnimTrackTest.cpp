/*
 * Tests the edit tracks and their elements directly, without a file. Elements are created through
 * a track, then changed, and updateElem has to follow before the track's range and selected count
 * are read. The clip track is also built into a small animation to see which frame it shows at a
 * given time, and the sound track is checked for the times it derives from a loaded sound.
 */
#include <mediacore/EditAnimControl.h>
#include <mediacore/EditAnimTrackNorm.h>
#include <mediacore/EditAnimTrackSound.h>

#include "AnimTestSupport.h"
#include "SoundFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace animtest;

namespace {

class EditTracks : public testing::Test {
protected:
    template <class Track>
    Track* add()
    {
        // The track is given its control on construction and is then also added to it; the
        // control's length is taken from the tracks added.
        auto* track = new Track(&control);
        control.addTrack(track);
        return track;
    }
    StRBasic<EditAnimControl> control;
};

// Edit tracks only hold a position: play leaves them stopped, while setPos and restart store the
// time given, even one beyond the empty range.
TEST_F(EditTracks, TheFactoriesMakeEditTracksThatPlayNothing)
{
    PRBasic<AnimTrack> clips = control.newNormTrack();
    PRBasic<AnimTrack> sounds = control.newSoundTrack();
    EXPECT_EQ(clips->getCID(), 4112);
    EXPECT_EQ(sounds->getCID(), 4113);
    EXPECT_EQ(EditAnimTrack::kCID, 4111);
    for (AnimTrack* track : {static_cast<AnimTrack*>(clips), static_cast<AnimTrack*>(sounds)}) {
        EXPECT_EQ(track->getControl(), &control);
        EXPECT_EQ(track->getMinTime(), 0);
        EXPECT_EQ(track->getMaxTime(), 0) << "no elements: an empty range";
        EXPECT_FALSE(track->isSynchronizer());
        EXPECT_TRUE(track->isSynchronizable());
        track->play();
        EXPECT_FALSE(track->isPlaying());
        track->setPos(1234);
        EXPECT_EQ(track->getPos(), 1234);
        track->restart(55);
        EXPECT_EQ(track->getPos(), 55);
    }
}

TEST_F(EditTracks, TheRangeCoversEveryElementAndCountsTheSelected)
{
    auto* track = add<EditAnimTrackNorm>();
    // The last start and last end are not both in one place: -50 comes from the second element and
    // 1500 from the third, so the whole list has to be walked.
    const ClipElementTiming timings[] = {{300, 900, 300, 900, 0, 0}, {-50, 200, 0, 0, 0, 0}, {100, 1500, 100, 100, 0, 0}};
    std::vector<NormTrackElem*> elems;
    for (const ClipElementTiming& t : timings) {
        elems.push_back(track->newElem());
        elems.back()->setTiming(t);
    }
    EXPECT_EQ(track->getMaxTime(), 0) << "the range follows only at updateElem";
    track->updateElem();
    EXPECT_EQ(track->getMinTime(), -50);
    EXPECT_EQ(track->getMaxTime(), 1500);
    // The length counts from zero to the latest end, not from the earliest start, which would give
    // 1550.
    EXPECT_EQ(track->getLength(), 1500);
    EXPECT_EQ(track->getSelectedCount(), 0);
    EXPECT_EQ(track->getAnzElem(), 3);
    elems[0]->setSelected(true);
    elems[2]->setSelected(true);
    track->updateElem();
    EXPECT_EQ(track->getSelectedCount(), 2);
    EXPECT_EQ(control.getLength(), 1500);

    // A new element holds the default states and name with an empty path.
    const NormTrackElem* fresh = track->newElem();
    EXPECT_STREQ(fresh->getPath().getStr(), "");
    EXPECT_STREQ(fresh->getStartState().getStr(), "default");
    EXPECT_STREQ(fresh->getText().getStr(), "default");
    EXPECT_STREQ(fresh->getEndState().getStr(), "default");
    EXPECT_FALSE(fresh->isSelected());
}

TEST_F(EditTracks, TheClipTrackBuildsTheFrameOfEveryElementShown)
{
    StRBasic<MemAnimation> animation;
    AnimObject* object = addObject(animation, 0, 1);
    // The object's base position is x = 0, and frame f of the clip moves it to 10 * (f + 1). An x
    // of 10 to 40 therefore names the frame shown, and 0 means that no element acted on the
    // object.
    addImage(animation, 1, 2, 2, 0x0000FF);
    setCell(object->getBaseFrame(0), 1, 0, 0);
    AnimListList* people = addFolder(animation, animation.getRootList(), "people");
    AnimListAnim* walk = addClip(animation, people, "walk", 4, {{0, AnimObjectFrames::kModeMove, 1}});
    for (int32_t f = 0; f < 4; ++f)
        setCell(tableOf(walk, 0)->getFrame(f, 0), 0, 10 * (f + 1), 0);

    auto* track = add<EditAnimTrackNorm>();
    NormTrackElem* elem = track->newElem();
    // Shown from 100 up to 1000, with frames 0 to 3 spread over the move from 200 to 600.
    elem->setTiming({100, 1000, 200, 600, 0, 3});
    elem->setPath("people");
    elem->setText("walk");
    NormTrackElem* missing = track->newElem();
    missing->setTiming({0, 1000, 0, 0, 0, 0});
    // Names no clip in the animation. It covers all positions tested, so it proves that an
    // unresolved element neither stops the build nor disturbs the other one.
    missing->setText("nowhere");
    track->updateElem();

    // 50 lies before the start. 150 is before the move and holds frame 0. 350 is 150 of 400 into
    // the move and gives frame 1. 599 has reached frame 3, which 999 still holds. 1000 is the end
    // and no longer belongs to the element.
    struct Case {
        int32_t pos;
        int32_t x;
    } cases[] = {{50, 0}, {150, 10}, {350, 20}, {599, 40}, {999, 40}, {1000, 0}};
    for (const Case& c : cases) {
        track->setPos(c.pos);
        // initBuild and finishBuild enclose each doBuild; the sprite's offset is read after
        // finishBuild.
        animation.initBuild();
        track->doBuild(&animation);
        animation.finishBuild();
        EXPECT_EQ(object->getSprite()->getOffset(), MSPoint(c.x, 0)) << "at " << c.pos;
    }
    EXPECT_TRUE(track->checkBuild(&animation));
    // Without an animation the call must simply return.
    track->doBuild(nullptr);
}

TEST_F(EditTracks, ASoundElementTakesOverTheLengthOfItsSound)
{
    auto* track = add<EditAnimTrackSound>();
    SoundTrackElem* elem = track->newElem();
    elem->setStart(250);
    // 1 s of 8-bit mono at 8000 Hz.
    PRBasic<RMemFile> file = soundtest::memFile(soundtest::waveBytes({.rate = 8000, .bits = 8, .data = std::vector<uint8_t>(8000, 128)}));
    ASSERT_TRUE(elem->getSound().loadSound(static_cast<IFile*>(file)));
    EXPECT_EQ(elem->getLength(), 0) << "until soundchanged";
    // Loading the sound does not touch the element; soundchanged takes over the length, 8000 bytes
    // / 8000 Hz = 1000 ms, which puts the end at 250 + 1000.
    elem->soundchanged();
    EXPECT_EQ(elem->getLength(), 1000);
    EXPECT_EQ(elem->getEnd(), 1250);
    SoundTrackElem* late = track->newElem();
    late->setStart(2000);
    track->updateElem();
    EXPECT_EQ(track->getMinTime(), 250);
    EXPECT_EQ(track->getMaxTime(), 2000) << "an empty sound ends where it starts";
    track->removeElem(late);
    // With the late element gone the range shrinks back to 1250, so it is computed afresh and not
    // merely widened.
    track->updateElem();
    EXPECT_EQ(track->getAnzElem(), 1);
    EXPECT_EQ(track->getMaxTime(), 1250);
    // The sound lasts 1000 ms but only 10 are left up to INT32_MAX, so a plain sum would overflow.
    elem->setStart(INT32_MAX - 10);
    EXPECT_EQ(elem->getEnd(), INT32_MAX) << "the end stops at the largest time";
}

} // namespace
