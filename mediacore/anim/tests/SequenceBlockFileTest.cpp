/*
 * Parses block-form scripts into item lists and checks them mostly by their effect: the items are
 * handed to a recording sequence, and its append calls are compared as text. Item fields are read
 * directly only where no call would show them. The rest covers which data block is chosen, what a
 * failed parse leaves in the list, and reading from a file.
 */
#include "src/SequenceBlockFile.h"

#include "SequenceRecorder.h"
#include "SequenceTestSupport.h"

#include <gtest/gtest.h>

using seqtest::Calls;
using seqtest::RecordingSequence;

namespace {

using Items = ZnArray<PlaySequence::RPlaySequenceItem>;

// The first block has another name and holds a sound called "wrong", so a parser that took the
// first data block would be caught. The wanted block is written "Intro" but requested as "intro",
// and the colour entry is one that must not disturb the item.
constexpr const char* kEveryKind = R"({data = other : {sequence : {aktion : {sound : {wav : wrong}}}}}
{ data = Intro :
  { sequence :
    { aktion : { animation : { track : 2 } { object : hero } { anc : walk.anc } { colour : red } } }
    { aktion : { sound : { track : 1 } { wav : C:\Sounds\a.wav } } }
    { aktion : { wait : { track : 2 } { sensitivetracks : 1, 3 } } }
    { aktion : { pause : { track : 1 } { time : 250 } } }
    { aktion : { move : { track : 3 } { object : box } { position : 10, 20 } { time : 40 } } }
    { aktion : { fade : { track : 3 } { object : box } { alphavalue : 0, 255 } { time : 300 } } }
    { aktion : { command : { track : 1 } { command : go } } }
    { aktion : { kringel : { track : 4 } { kringeldata : offall } } }
  }
})";

// Uses a fresh recorder each time, so the result holds the calls of this list alone.
Calls callsOf(Items& items)
{
    PRBasic<RecordingSequence> sequence = new RecordingSequence;
    sequence->setSequence(&items);
    return sequence->calls;
}

// Pairs such as the position and the alpha values arrive as separate numbers, while the track list
// of the wait stays text: "1, 3" is passed on unchanged.
TEST(SequenceBlockFile, EveryKindFillsItsItemForTheItemForm)
{
    Items items;
    ASSERT_TRUE(parseSequenceBlocks(kEveryKind, "intro", items));
    ASSERT_EQ(items.getSize(), 8);
    EXPECT_STREQ(items.getElemAt(0)->type.getStr(), "animation");
    EXPECT_EQ(callsOf(items), (Calls{"anim 2 |hero|walk.anc|", "sound 1 |C:\\Sounds\\a.wav|", "wait 2 |1, 3|",
                                     "pause 1 250", "move 3 |box| 10 20 40", "fade 3 |box| 0 255 300",
                                     "command 1 |go|", "kringel 4 |offall|"}));
}

TEST(SequenceBlockFile, MissingKindOrTrackAndLaterBlocksReadAsStated)
{
    struct Case {
        const char* text;
        Calls expected;
    };
    const Case cases[] = {
        // No kind block: an item with an empty type, which the item form passes over.
        {"{data=s:{sequence:{aktion:{colour:red}}{aktion:{sound:{wav:a}}}}}", {"sound 0 |a|"}},
        // No track: track 0.
        {"{data=s:{sequence:{aktion:{pause:{time:5}}}}}", {"pause 0 5"}},
        // Several sequences: the last one's items.
        {"{data=s:{sequence:{aktion:{sound:{wav:a}}}}{sequence:{aktion:{sound:{wav:b}}}}}", {"sound 0 |b|"}},
        // Several kind blocks in one item: all fill it, the last one's type.
        {"{data=s:{sequence:{aktion:{sound:{wav:a}}{pause:{time:7}{track:2}}}}}", {"pause 2 7"}},
    };
    for (const Case& c : cases) {
        Items items;
        ASSERT_TRUE(parseSequenceBlocks(c.text, "S", items)) << c.text;
        EXPECT_EQ(callsOf(items), c.expected) << c.text;
    }
    // An item with an empty type makes no append call, so the recorder cannot tell it from an item
    // that was never stored. The list itself is checked for that.
    Items items;
    parseSequenceBlocks("{data=s:{sequence:{aktion:{colour:red}}}}", "s", items);
    ASSERT_EQ(items.getSize(), 1);
    EXPECT_EQ(items.getElemAt(0)->type.strLen(), 0);
}

TEST(SequenceBlockFile, WithoutTheRequestedDataBlockTheItemsStayAsTheyWere)
{
    // The list is filled with eight items first, so that a parse which clears it before failing
    // would show. The last text names the right block but lacks its two final closing braces, and
    // has to be refused as a whole.
    Items items;
    ASSERT_TRUE(parseSequenceBlocks(kEveryKind, "intro", items));
    for (const char* text : {"", "{data=outro:{sequence:{aktion:{sound:{wav:a}}}}}", "no blocks",
                             "{data=intro:{sequence:{aktion:{sound:{wav:a}}}"}) {
        EXPECT_FALSE(parseSequenceBlocks(text, "intro", items)) << text;
        EXPECT_EQ(items.getSize(), 8) << text;
    }
    EXPECT_TRUE(parseSequenceBlocks("{data=intro:}", "intro", items));
    EXPECT_EQ(items.getSize(), 8) << "no sequence block: nothing changes";
}

TEST(SequenceBlockFile, ReadsTheFileByItsLogicalPath)
{
    seqtest::SequenceWorld world;
    // The length comes from strlen, so the file holds the text without its terminating zero.
    const std::string path = world.file("intro.txt", std::vector<uint8_t>(kEveryKind, kEveryKind + std::strlen(kEveryKind)));
    Items items;
    EXPECT_TRUE(readSequenceBlockFile(path.c_str(), "intro", items));
    EXPECT_EQ(items.getSize(), 8);
    Items none;
    EXPECT_FALSE(readSequenceBlockFile("T:\\missing.txt", "intro", none));
    EXPECT_EQ(none.getSize(), 0);
}

} // namespace
