/*
 * Loads ANC2 files built in memory into an EditAnimControl, saves them again and compares the
 * results, mostly as bytes. The AncFile fixture carries the load and save steps and two sounds of
 * different content; AncOnDisk adds a test drive for loads and saves by path. Round trips check
 * what a save keeps and in which order it writes, and damaged files check how far a failed load
 * gets. Element order and selection are read through the tracks, so changes to either show up here
 * first.
 */
#include <mediacore/EditAnimControl.h>
#include <mediacore/EditAnimTrackNorm.h>
#include <mediacore/EditAnimTrackSound.h>

#include "AnimControlDescribe.h"
#include "AnimControlFixtures.h"
#include "AnimTestDrive.h"
#include "SoundFixtures.h"

#include <vaultfs/RMemFile.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace animtest;

namespace {

// Byte i is first + 7 * i, cut to 8 bits: from 1 the run is 1, 8, 15 and so on, and byte 37 wraps
// from 260 to 4. Different first values give sounds that cannot be mistaken for each other.
std::vector<uint8_t> wave(uint32_t rate, size_t bytes, uint8_t first)
{
    std::vector<uint8_t> data(bytes);
    for (size_t i = 0; i < bytes; ++i)
        data[i] = static_cast<uint8_t>(first + i * 7);
    return soundtest::waveBytes({.rate = rate, .bits = 8, .data = data});
}

// The fields are start, end, moveStart, moveEnd, first frame, last frame, path, start state, text
// and end state. The text is what clipTexts returns, so this element shows up as "walk".
const ClipRecord kA{0, 500, 100, 400, 0, 3, "people", "idle", "walk", "stand"};
// The move has no duration (200 to 200) and stays on a single frame, with an empty path.
const ClipRecord kB{200, 900, 200, 200, 5, 5, "", "default", "wave", "default"};
// Starts before zero, runs its frames downwards from 7 to 2 and has empty texts, all of which must
// survive a round trip.
const ClipRecord kC{-40, 60, 0, 50, 7, 2, "a\\b", "", "", ""};

class AncFile : public testing::Test {
protected:
    bool load(EditAnimControl& into, const Bytes& bytes)
    {
        // The reference is held for the whole call, so the memory file outlives the reading. The
        // true passed on is the sound flag, which a load by path leaves off.
        PRBasic<RMemFile> file = soundtest::memFile(bytes.data);
        return into.loadAnimControl(static_cast<IFile*>(file), true);
    }
    std::vector<uint8_t> save(EditAnimControl& from)
    {
        PRBasic<RMemFile> file = new RMemFile;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one. After a failed save the caller gets whatever was written so
        // far.
        EXPECT_TRUE(from.saveAnimControl(static_cast<IFile*>(file)));
        return soundtest::contentOf(*file);
    }
    template <class Track>
    static Track* trackAt(EditAnimControl& of, int index)
    {
        // The cast to Track is the caller's claim; the round trip test compares getCID before it
        // uses the members of the two types.
        return nth<Track>(of.getTracks(), index);
    }
    template <class Elem>
    static Elem* elemAt(EditAnimTrack* track, int index)
    {
        return nth<Elem>(track->getElems(), index);
    }
    static int trackCount(EditAnimControl& of) { return countOf(of.getTracks()); }

    StRBasic<EditAnimControl> control;
    // 800 bytes at 8000 Hz are 100 ms, and 441 bytes at 11025 Hz are 40 ms.
    const std::vector<uint8_t> waveA = wave(8000, 800, 1);
    const std::vector<uint8_t> waveB = wave(11025, 441, 90);
};

// A selected element gets a "*" behind its text, so one comparison covers order and selection
// together.
std::vector<std::string> clipTexts(EditAnimTrack* track)
{
    std::vector<std::string> texts;
    RDListIterator<EditTrackElem> it(&track->getElems());
    for (EditTrackElem* e = it.goFirst(); e; e = it.goNext())
        texts.push_back(static_cast<NormTrackElem*>(e)->getText().getStr() + std::string(e->isSelected() ? "*" : ""));
    return texts;
}

// A missing element or a sound without a kept copy gives an empty vector, so the comparison fails
// instead of the test crashing.
std::vector<uint8_t> keptCopy(SoundTrackElem* elem)
{
    RMemFile* copy = elem ? elem->getSound().getKeptCopy() : nullptr;
    return copy ? soundtest::contentOf(*copy) : std::vector<uint8_t>();
}

// Selection is not stored in the file. It only changes the order in which a save writes the
// elements, so a reload shows the new order with nothing selected.
TEST_F(AncFile, ARoundTripKeepsTheTracksAndWritesTheSelectedElementsLast)
{
    Bytes body;
    body.raw(ancHeader(2, 7, -3, "first", "second").data)
        .raw(clipTrack("clips", {kA, kB, kC}).data)
        .raw(soundTrack("voice", {{100, "a.wav", waveA}, {900, "b.wav", waveB}}).data)
        .raw(clipTrack("empty", {}).data);
    ASSERT_TRUE(load(control, Bytes::riff("ANC2", body)));
    ASSERT_EQ(trackCount(control), 3);
    auto* clips = trackAt<EditAnimTrackNorm>(control, 0);
    auto* sounds = trackAt<EditAnimTrackSound>(control, 1);
    ASSERT_EQ(clips->getCID(), EditAnimTrackNorm::kCID);
    ASSERT_EQ(sounds->getCID(), EditAnimTrackSound::kCID);
    EXPECT_STREQ(clips->getName().getStr(), "clips");
    // The earliest start belongs to the third element and the latest end, 900, to the second, so
    // the range cannot come from the first or last element alone.
    EXPECT_EQ(clips->getMinTime(), -40);
    EXPECT_EQ(clips->getMaxTime(), 900);
    const NormTrackElem* a = elemAt<NormTrackElem>(clips, 0);
    EXPECT_EQ(a->getTiming().moveEnd, 400);
    EXPECT_STREQ(a->getPath().getStr(), "people");
    EXPECT_STREQ(a->getStartState().getStr(), "idle");
    EXPECT_STREQ(a->getEndState().getStr(), "stand");
    // 800 bytes at 8000 Hz and 441 at 11025 Hz, both 8-bit mono.
    EXPECT_EQ(elemAt<SoundTrackElem>(sounds, 0)->getLength(), 100);
    EXPECT_EQ(elemAt<SoundTrackElem>(sounds, 1)->getLength(), 40);
    EXPECT_EQ(sounds->getMinTime(), 100);
    // The second sound starts at 900 and lasts 40, giving 940. That is also the length of the
    // control, as the clips end at 900.
    EXPECT_EQ(sounds->getMaxTime(), 940);
    EXPECT_EQ(control.getLength(), 940);

    elemAt<NormTrackElem>(clips, 0)->setSelected(true);
    elemAt<SoundTrackElem>(sounds, 0)->setSelected(true);
    // updateElem brings a track's derived values up to date after its elements were changed; it is
    // called here before the save.
    clips->updateElem();
    sounds->updateElem();
    const std::vector<uint8_t> saved = save(control);

    StRBasic<EditAnimControl> again;
    ASSERT_TRUE(load(again, Bytes{saved}));
    ASSERT_EQ(trackCount(again), 3);
    auto* clipsAgain = trackAt<EditAnimTrackNorm>(again, 0);
    auto* soundsAgain = trackAt<EditAnimTrackSound>(again, 1);
    // Saved with the first of "walk", "wave", "" selected: the unselected two keep their order and
    // "walk" moves to the end.
    EXPECT_EQ(clipTexts(clipsAgain), (std::vector<std::string>{"wave", "", "walk"}));
    EXPECT_EQ(clipsAgain->getSelectedCount(), 0);
    EXPECT_STREQ(elemAt<SoundTrackElem>(soundsAgain, 0)->getName().getStr(), "b.wav");
    EXPECT_FALSE(elemAt<SoundTrackElem>(soundsAgain, 0)->isSelected());
    EXPECT_EQ(keptCopy(elemAt<SoundTrackElem>(soundsAgain, 0)), waveB) << "the sound file comes back byte for byte";
    EXPECT_EQ(keptCopy(elemAt<SoundTrackElem>(soundsAgain, 1)), waveA);
    EXPECT_EQ(trackAt<EditAnimTrack>(again, 2)->getAnzElem(), 0);
    EXPECT_STREQ(again.getHeaderText1().getStr(), "first");
    EXPECT_STREQ(again.getHeaderText2().getStr(), "second");
    EXPECT_EQ(again.getOffset().x, 7);
    EXPECT_EQ(again.getOffset().y, -3);

    // Written again, the same bytes.
    EXPECT_EQ(save(again), saved);
}

// The header is found wherever it stands among the chunks. Both controls must save to the same
// bytes, so the order read is not carried into the file written.
TEST_F(AncFile, TheHeaderMayFollowTheTracks)
{
    const Bytes tracks = Bytes().raw(clipTrack("c", {kA, kC}).data).raw(soundTrack("s", {{5, "x", waveA}}).data);
    const Bytes header = ancHeader(2, 1, 2, "one", "two");
    ASSERT_TRUE(load(control, Bytes::riff("ANC2", Bytes().raw(header.data).raw(tracks.data))));
    StRBasic<EditAnimControl> late;
    ASSERT_TRUE(load(late, Bytes::riff("ANC2", Bytes().raw(tracks.data).raw(header.data))));
    EXPECT_EQ(describeControl(late), describeControl(control));
    EXPECT_EQ(save(late), save(control));
}

// The version read is not kept: a save writes version 2.
TEST_F(AncFile, AVersionOneHeaderIsWrittenBackAsVersionTwoWithBothTexts)
{
    ASSERT_TRUE(load(control, Bytes::riff("ANC2", ancHeader(1, -1, 3, "old", ""))));
    const Bytes expected = Bytes::riff("ANC2", ancHeader(2, -1, 3, "old", ""));
    EXPECT_EQ(save(control), expected.data) << "an empty text is a single zero byte";
}

// The good track stands before the damaged one in each file. The load fails and the control does
// not count as loaded, yet the good track stays and the damaged one is not added.
TEST_F(AncFile, DamagedTracksFailAndKeepTheTracksReadBefore)
{
    const Bytes good = clipTrack("good", {kA});
    // A clip track's TRKD is a plain chunk: a big-endian count followed by the records. The count
    // is passed separately so that it can disagree with the records.
    const auto withRecords = [](int32_t count, const Bytes& records) {
        Bytes data;
        data.be32(static_cast<uint32_t>(count)).raw(records.data);
        return Bytes().list("TRKN", Bytes().raw(trackHeader("bad").data).chunk("TRKD", data));
    };
    // A sound track's TRKD is a list instead, holding an SDTA chunk (start and name) and a FILE
    // chunk (the sound file) for an element.
    const auto sounds = [](const Bytes& elems) {
        return Bytes().list("TRKS", Bytes().raw(trackHeader("bad").data).list("TRKD", elems));
    };
    Bytes unterminated = clipRecord(kB);
    // The byte removed is the zero that closes the last text of the record.
    unterminated.data.pop_back();
    const Bytes sdta = Bytes().chunk("SDTA", Bytes().be32(0).text("s"));
    // 0x7FFFFFFF is the largest signed 32-bit count; multiplied by a record size it no longer fits
    // 32 bits. The "RIFF" string is given its length of 12 because it contains zero bytes, at the
    // first of which a plain C string would end.
    struct Case {
        const char* what;
        Bytes track;
    } cases[] = {
        {"TRKH version 2", Bytes().list("TRKN", Bytes().raw(trackHeader("v2", 2).data).chunk("TRKD", Bytes().be32(0)))},
        {"sound TRKH version 0", Bytes().list("TRKS", Bytes().raw(trackHeader("v0", 0).data).list("TRKD", Bytes()))},
        {"no TRKH", Bytes().list("TRKN", Bytes().chunk("TRKD", Bytes().be32(0)))},
        {"no TRKD", Bytes().list("TRKN", trackHeader("x"))},
        {"count past the chunk", withRecords(2, clipRecord(kA))},
        {"count beyond every record size", withRecords(0x7FFFFFFF, clipRecord(kA))},
        {"negative count", withRecords(-1, Bytes())},
        {"text past the chunk", withRecords(1, unterminated)},
        {"sound TRKD no list", Bytes().list("TRKS", Bytes().raw(trackHeader("x").data).chunk("TRKD", Bytes()))},
        {"SDTA without FILE", sounds(sdta)},
        {"SDTA with a short start", sounds(Bytes().chunk("SDTA", Bytes().be16(0)).chunk("FILE", Bytes().raw(waveA)))},
        {"FILE holding no sound", sounds(Bytes().raw(sdta.data).chunk("FILE", Bytes().raw(std::string("RIFF\x04\0\0\0JUNK", 12))))},
        {"FILE with a WAVE cut short",
         sounds(Bytes().raw(sdta.data).chunk("FILE", Bytes().raw(std::vector<uint8_t>(waveA.begin(), waveA.begin() + 30))))},
    };
    for (const Case& c : cases) {
        const Bytes file = Bytes::riff("ANC2", Bytes().raw(ancHeader(2, 0, 0, "", "").data).raw(good.data).raw(c.track.data));
        EXPECT_FALSE(load(control, file)) << c.what;
        EXPECT_FALSE(control.isLoaded()) << c.what;
        // The count would be 2 if the damaged track had been added, and 0 if the failure had
        // emptied the control.
        ASSERT_EQ(trackCount(control), 1) << c.what;
        EXPECT_EQ(trackAt<EditAnimTrack>(control, 0)->getAnzElem(), 1) << c.what;
    }
    // A "TRKD" list without elements is an empty sound track.
    ASSERT_TRUE(load(control, Bytes::riff("ANC2", Bytes().raw(ancHeader(2, 0, 0, "", "").data).raw(sounds(Bytes()).data))));
    EXPECT_EQ(trackAt<EditAnimTrack>(control, 0)->getAnzElem(), 0);
}

#if KULISSE_DIAGNOSTICS
// Built only with KULISSE_DIAGNOSTICS on. The list has no TRKD either, but the version is what
// gets reported, so the header is judged before the data is missed.
TEST_F(AncFile, AnUnsupportedTrackHeaderSaysSo)
{
    // Capturing has to start before the load and runs until GetCapturedStderr, which also ends it.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(load(control, Bytes::riff("ANC2", Bytes().raw(ancHeader(2, 0, 0, "", "").data)
                                                       .list("TRKN", trackHeader("v2", 2)))));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unsupported TRKH version 2"), std::string::npos);
}
#endif

class AncOnDisk : public AncFile {
protected:
    TestDrive drive;
    const TempTree& tree = drive.tree;
};

// A save by path must be all or nothing: when an element cannot be written, the file already there
// keeps its bytes and no scene.anc.tmp remains beside it.
TEST_F(AncOnDisk, AFailedSaveLeavesTheOldFile)
{
    ASSERT_TRUE(load(control, Bytes::riff("ANC2", Bytes().raw(ancHeader(2, 0, 0, "kept", "").data).raw(
                                                      soundTrack("s", {{0, "a", waveA}}).data))));
    ASSERT_TRUE(control.saveAnimControl(MCString("T:\\scene.anc")));
    // Taken before the failing save, as the yardstick for an untouched file.
    const std::string old = tree.read("scene.anc");
    StRBasic<EditAnimControl> fromDisk;
    ASSERT_TRUE(fromDisk.loadAnimControl(MCString("T:\\scene.anc")));
    EXPECT_EQ(describeControl(fromDisk), describeControl(control));
    EXPECT_FALSE(fromDisk.getSoundFlag()) << "the editor reads without the sound flag";

    // A sound element with nothing to write makes the save fail.
    trackAt<EditAnimTrackSound>(control, 0)->newElem();
    // The element just added holds no sound, so the save meets it only after the element with
    // waveA, unlike a failure at the very start.
    EXPECT_FALSE(control.saveAnimControl(MCString("T:\\scene.anc")));
    EXPECT_EQ(tree.read("scene.anc"), old);
    EXPECT_FALSE(tree.exists("scene.anc.tmp"));
    EXPECT_FALSE(control.saveAnimControl(static_cast<IFile*>(nullptr)));
    EXPECT_FALSE(control.saveAnimControl(MCString("T:\\no such folder\\scene.anc")));
}

} // namespace
