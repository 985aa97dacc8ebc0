/*
 * Loads hand-built files of the old ANCT form into an EditAnimControl and checks the tracks, texts
 * and sounds that come out. Most tests go through loadOld, which empties the control and then
 * hands the RIFF body to loadOldFormat together with the path the file is said to have; that path
 * decides where a sound name is looked up. The last test goes through loadAnimControl instead,
 * where the form has to be told from the file itself. One control serves several loads within a
 * test, so the emptying keeps their track counts apart.
 */
#include <mediacore/EditAnimControl.h>
#include <mediacore/EditAnimTrackNorm.h>
#include <mediacore/EditAnimTrackSound.h>

#include "AnimControlFixtures.h"
#include "AnimTestDrive.h"
#include "SoundFixtures.h"

#include <vaultfs/RMemFile.h>
#include <vaultfs/RiffFile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace animtest;

namespace {

// The test drive is reached as T:, so a file put at "anims/voice.wav" is the one the control opens
// as T:\anims\voice.wav.
class OldAncFile : public testing::Test {
protected:
    OldAncFile() { tree.folder("anims"); }

    void put(const std::string& relative, const std::vector<uint8_t>& bytes) { drive.put(relative, bytes); }
    // Reads the old form on its own, as the file at `path`, into the control
    // emptied first (a load of no file).
    bool loadOld(const Bytes& body, const char* path = "T:\\anims\\scene.anc")
    {
        // The cast selects the IFile overload. The result is ignored because only the emptying
        // counts here; header text 1 survives it, which the append check further down relies on.
        control.loadAnimControl(static_cast<IFile*>(nullptr), false);
        PRBasic<RMemFile> file = soundtest::memFile(Bytes::riff("ANCT", body).data);
        StRBasic<RiffFile> riff;
        // The order matters: loadOldFormat expects the reader to stand among the chunks inside the
        // form, where goDown puts it. The && ends the chain at the first step that fails.
        return riff.readRiff(file) && riff.goDown() && control.loadOldFormat(&riff, MCString(path));
    }
    AnimTrack* trackAt(int index) { return nth<AnimTrack>(control.getTracks(), index); }
    int trackCount() { return countOf(control.getTracks()); }
    // For clip tracks only: the casts are unchecked, and a sound track holds elements of another
    // type.
    static std::vector<std::string> texts(AnimTrack* track)
    {
        std::vector<std::string> out;
        RDListIterator<EditTrackElem> it(&static_cast<EditAnimTrack*>(track)->getElems());
        for (EditTrackElem* e = it.goFirst(); e; e = it.goNext())
            out.push_back(static_cast<NormTrackElem*>(e)->getText().getStr());
        return out;
    }
    // Null when the track has no element, which is how the tests recognise a sound that was not
    // loaded. The track must be a sound track, as the casts are unchecked.
    SoundTrackElem* soundOf(AnimTrack* track)
    {
        return static_cast<SoundTrackElem*>(static_cast<EditAnimTrack*>(track)->getElems().getFirst());
    }

    TestDrive drive;
    const TempTree& tree = drive.tree;
    StRBasic<EditAnimControl> control;
    // 400 bytes of 8-bit mono at 8000 Hz last 400 / 8000 s = 50 ms, the length expected wherever
    // this sound is loaded.
    const std::vector<uint8_t> sound =
        soundtest::waveBytes({.rate = 8000, .bits = 8, .data = std::vector<uint8_t>(400, 128)});
};

TEST_F(OldAncFile, ElementsWithImpossibleTimesAreDroppedAndTrackNumbersPastTheLastLandOnTheFirst)
{
    // The numbers are start, end, moveStart, moveEnd, first frame, last frame and track. An
    // element needs end >= start + 40 and start <= moveStart <= moveEnd <= end. In "wrap" the
    // 32-bit difference end - start comes out as 56, so a check on the wrapped difference alone
    // would let it in.
    const std::vector<OldRecord> records = {
        {"short", 100, 139, 100, 139, 0, 1, 1},     // end = start + 39
        {"enough", 100, 140, 100, 140, 0, 1, 1},    // end = start + 40
        {"late move", 100, 500, 50, 300, 0, 1, 0},  // moveStart before start
        {"crossed", 100, 500, 300, 200, 0, 1, 0},   // moveEnd before moveStart
        {"overlong", 100, 500, 200, 501, 0, 1, 0},  // moveEnd after end
        {"seven", 0, 1000, 10, 900, 4, 2, 7},       // track 7 of 2
        {"first", 1000, 1040, 1040, 1040, 0, 0, 0}, // the times at their limits
        {"wrap", 2147483640, -2147483600, 2147483640, 2147483640, 0, 0, 0}, // end before start once wrapped
    };
    ASSERT_TRUE(loadOld(Bytes().raw(oldData(2, 2, records, 12, -34).data).raw(oldFile("", "+old").data)));
    ASSERT_EQ(trackCount(), 2) << "no sound name: no sound track";
    EXPECT_STREQ(trackAt(0)->getName().getStr(), "Track 1");
    EXPECT_STREQ(trackAt(1)->getName().getStr(), "Track 2");
    // "seven" asks for track 7 of 2 and lands on the first track, ahead of "first", so the order
    // of the file is kept. The five other records meant for track 0 or 1 that break a time rule
    // leave no trace.
    EXPECT_EQ(texts(trackAt(0)), (std::vector<std::string>{"seven", "first"}));
    EXPECT_EQ(texts(trackAt(1)), (std::vector<std::string>{"enough"}));
    const auto* seven = static_cast<NormTrackElem*>(static_cast<EditAnimTrack*>(trackAt(0))->getElems().getFirst());
    EXPECT_EQ(seven->getTiming().moveStart, 10);
    EXPECT_EQ(seven->getTiming().moveEnd, 900);
    // First frame 4 and last frame 2 come through unswapped: a descending frame range is accepted,
    // unlike descending times.
    EXPECT_EQ(seven->getTiming().firstFrame, 4);
    EXPECT_EQ(seven->getTiming().lastFrame, 2);
    EXPECT_STREQ(seven->getPath().getStr(), "");
    EXPECT_STREQ(seven->getStartState().getStr(), "default");
    EXPECT_STREQ(seven->getEndState().getStr(), "default");
    EXPECT_EQ(trackAt(0)->getMinTime(), 0);
    // The range comes from the accepted elements alone: "first" ends at 1040, while the dropped
    // "wrap" would have pushed it far beyond.
    EXPECT_EQ(trackAt(0)->getMaxTime(), 1040);
    EXPECT_EQ(trackAt(1)->getMaxTime(), 140);
    EXPECT_EQ(control.getOffset().x, 12);
    EXPECT_EQ(control.getOffset().y, -34);
    EXPECT_STREQ(control.getHeaderText1().getStr(), "+old");

    // Version 1 has no offset; the header text is appended to the one there is.
    ASSERT_TRUE(loadOld(Bytes().raw(oldFile("", " more").data).raw(oldData(1, 1, {{"x", 0, 40, 0, 40, 0, 0, 0}}).data)));
    // Here FILE stands before DATA, so the load does not depend on the order of the two chunks.
    EXPECT_STREQ(control.getHeaderText1().getStr(), "+old more");
}

// A failed load may still leave tracks behind: they exist as soon as the track count has been
// read, so damage further on in DATA, or a missing FILE, fails with the tracks in place.
TEST_F(OldAncFile, DamagedFilesFail)
{
    Bytes unterminated;
    // DATA begins with a big-endian version, followed by a little-endian track count and element
    // count. raw() adds no closing zero, so the text runs into the end of the chunk.
    unterminated.chunk("DATA", Bytes().be16(1).le16(1).le32(1).raw("no end"));
    Bytes shortRecord;
    // The record stops after its text and two of its numbers.
    shortRecord.chunk("DATA", Bytes().be16(1).le16(1).le32(1).text("t").le32(0).le32(40));
    Bytes tooMany;
    // The count announces 0x10000000 elements while two bytes follow, the "t" and its zero.
    tooMany.chunk("DATA", Bytes().be16(1).le16(1).le32(0x10000000).text("t"));
    Bytes negative;
    // 0xFFFFFFFF is -1 when read as a signed 32-bit count.
    negative.chunk("DATA", Bytes().be16(1).le16(1).le32(0xFFFFFFFF));
    Bytes noOffset;
    // Version 2 carries an offset of two numbers after the element count; only one of them is
    // here.
    noOffset.chunk("DATA", Bytes().be16(2).le16(1).le32(0).le32(5));
    struct Case {
        const char* what;
        Bytes body;
        // Tracks expected after the failure: 0 when it strikes before the track count is accepted,
        // otherwise the count given in DATA.
        int tracks;
    } cases[] = {
        {"trackCount 0", Bytes().raw(oldData(1, 0, {}).data).raw(oldFile("", "").data), 0},
        {"DATA version 3", Bytes().raw(oldData(3, 1, {}).data).raw(oldFile("", "").data), 0},
        {"DATA version 0", Bytes().raw(oldData(0, 1, {}).data).raw(oldFile("", "").data), 0},
        {"no DATA", oldFile("", ""), 0},
        {"no FILE", oldData(1, 2, {}), 2},
        {"FILE text past the chunk", Bytes().raw(oldData(1, 1, {}).data).chunk("FILE", Bytes().text("a").raw("b")), 1},
        {"element text past the chunk", unterminated, 1},
        {"element cut short", shortRecord, 1},
        {"more elements than bytes", tooMany, 1},
        {"negative element count", negative, 1},
        {"version 2 without its offset", noOffset, 1},
        {"DATA cut in trackCount", Bytes().chunk("DATA", Bytes().be16(1).raw("\x01")), 0},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(loadOld(c.body)) << c.what;
        EXPECT_EQ(trackCount(), c.tracks) << c.what;
    }
}

// The sound track is added behind the clip tracks, so with one clip track it has index 1.
TEST_F(OldAncFile, TheSoundLiesInTheFolderOfTheAncFile)
{
    put("anims/voice.wav", sound);
    ASSERT_TRUE(loadOld(Bytes().raw(oldData(1, 1, {}).data).raw(oldFile("voice.wav", "").data)));
    ASSERT_EQ(trackCount(), 2);
    AnimTrack* track = trackAt(1);
    EXPECT_EQ(track->getCID(), EditAnimTrackSound::kCID);
    EXPECT_STREQ(track->getName().getStr(), "Soundtrack");
    SoundTrackElem* elem = soundOf(track);
    ASSERT_NE(elem, nullptr);
    EXPECT_STREQ(elem->getName().getStr(), "T:\\anims\\voice.wav");
    EXPECT_EQ(elem->getStart(), 0);
    EXPECT_EQ(elem->getLength(), 50);
    EXPECT_EQ(track->getMaxTime(), 50);

    // A name below the folder, with either separator.
    put("anims/sub/deep.wav", sound);
    put("anims/a..b.wav", sound);
    // "a..b.wav" has two dots inside a name, which is no step to the parent folder and must not be
    // refused as one.
    for (const char* name : {"sub\\deep.wav", "sub/deep.wav", "a..b.wav"}) {
        ASSERT_TRUE(loadOld(Bytes().raw(oldData(1, 1, {}).data).raw(oldFile(name, "").data))) << name;
        EXPECT_NE(soundOf(trackAt(1)), nullptr) << name;
    }

    // An anc path without a backslash: the bare name, from the working folder.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(tree.path("anims"));
    const bool bare = loadOld(Bytes().raw(oldData(1, 1, {}).data).raw(oldFile("voice.wav", "").data), "scene.anc");
    SoundTrackElem* bareElem = bare && trackCount() == 2 ? soundOf(trackAt(1)) : nullptr;
    // The working folder belongs to the whole process, so it is put back before the ASSERTs, which
    // would leave the test early and strand later tests in the wrong folder.
    std::filesystem::current_path(before);
    ASSERT_TRUE(bare);
    ASSERT_NE(bareElem, nullptr);
    EXPECT_STREQ(bareElem->getName().getStr(), "voice.wav");
}

// Such a name does not fail the load: the sound track is still made, only without an element. The
// list covers parent steps with either separator, drive paths with and without a root, rooted
// paths and a plain name with no file behind it.
TEST_F(OldAncFile, NamesReachingOutOfTheFolderCountAsSoundsThatCannotBeLoaded)
{
    // Every one of these names would reach a real sound file.
    put("voice.wav", sound);
    put("anims/voice.wav", sound);
    const char* names[] = {"..\\voice.wav",   "../voice.wav",     "sub\\..\\..\\voice.wav", "anims\\..",
                           "T:\\voice.wav",   "T:voice.wav",      "\\voice.wav",            "/voice.wav",
                           "\\anims\\voice.wav", "missing.wav"};
    for (const char* name : names) {
        ASSERT_TRUE(loadOld(Bytes().raw(oldData(1, 1, {}).data).raw(oldFile(name, "").data))) << name;
        ASSERT_EQ(trackCount(), 2) << name;
        EXPECT_STREQ(trackAt(1)->getName().getStr(), "Soundtrack") << name;
        EXPECT_EQ(soundOf(trackAt(1)), nullptr) << name << ": the sound track stays empty";
        EXPECT_EQ(trackAt(1)->getMaxTime(), 0) << name;
    }
}

// ANCT and ANC2 are both accepted by name, and ANI2 is refused although its content equals that of
// the ANC2 file.
TEST_F(OldAncFile, LoadingByNameTellsTheFormsApart)
{
    put("anims/voice.wav", sound);
    put("anims/old.anc", Bytes::riff("ANCT", Bytes().raw(oldData(1, 1, {{"x", 0, 40, 0, 40, 0, 0, 0}}).data)
                                                .raw(oldFile("voice.wav", "").data)).data);
    put("anims/new.anc", Bytes::riff("ANC2", ancHeader(2, 0, 0, "", "")).data);
    put("anims/other.anc", Bytes::riff("ANI2", ancHeader(2, 0, 0, "", "")).data);
    ASSERT_TRUE(control.loadAnimControl(MCString("T:\\anims\\old.anc")));
    EXPECT_TRUE(control.isLoaded());
    ASSERT_EQ(trackCount(), 2);
    EXPECT_STREQ(soundOf(trackAt(1))->getName().getStr(), "T:\\anims\\voice.wav");
    // The clip ends at 40 and the sound at 50; the control takes the later end.
    EXPECT_EQ(control.getLength(), 50);
    ASSERT_TRUE(control.loadAnimControl(MCString("T:\\anims\\new.anc")));
    EXPECT_EQ(trackCount(), 0);
    EXPECT_FALSE(control.loadAnimControl(MCString("T:\\anims\\other.anc")));
    // The failed load also clears the loaded state left by new.anc.
    EXPECT_FALSE(control.isLoaded());
    EXPECT_FALSE(control.loadAnimControl(MCString("T:\\anims\\none.anc")));
    // The old form is read by the editor only.
    PRBasic<RMemFile> old = soundtest::memFile(Bytes::riff("ANCT", oldData(1, 1, {})).data);
    EXPECT_FALSE(control.loadAnimControl(static_cast<IFile*>(old), false));
}

} // namespace
