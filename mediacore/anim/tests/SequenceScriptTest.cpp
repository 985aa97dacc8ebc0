/*
 * Feeds scripts and item lists to a sequence and checks which append calls come out, in which
 * order and with which values. Three tests use a RecordingSequence, whose calls list holds one
 * text per append, such as "fade 1 |box| 0 255 300". The other two look at the track list an
 * RWaitAction reads from its text and at the actions a plain PlaySequence stores. Nothing is
 * played and no clock is moved.
 */
#include <mediacore/PlaySequence.h>

#include "SequenceRecorder.h"
#include "src/SequenceActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using seqtest::Calls;
using seqtest::RecordingSequence;

struct ScriptCase {
    const char* script;
    Calls expected;
};

// A number is read up to the first character that is no digit, so 250ms gives 250, 2x0 gives 2 and
// -10 gives 0; one too large stops at 2147483647. A fade's alpha is split at the minus: 0-255 runs
// from 0 to 255, -255 has an empty start that counts as 0, and a single value or 100- gives -1 as
// the start.
TEST(SequenceScript, LinesGiveTheirAppendCalls)
{
    // Only the first comma of an ANIM line splits its text, so "a, b, c" gives "a" and "b, c". A
    // // makes a comment only at the start of a line, and a line with an unknown keyword is
    // skipped without ending the script.
    const ScriptCase cases[] = {
        {"ANIM 2: hero, walk.anc", {"anim 2 |hero|walk.anc|"}},
        {"ANIM2:hero,walk.anc", {"anim 2 |hero|walk.anc|"}},
        {"  anim  2 :  hero ,  walk.anc  ", {"anim 2 |hero|walk.anc|"}},
        {"Anim 012: a, b, c", {"anim 12 |a|b, c|"}},
        {"ANIM: hero // walk", {"anim 0 |hero // walk||"}},
        {"ANIM 1 x: a, b", {"anim 1 |a|b|"}},
        {"SOUND", {"sound 0 ||"}},
        {"SOUND 3: C:\\Sounds\\a.wav", {"sound 3 |C:\\Sounds\\a.wav|"}},
        {"FADE 1: box, 255, 300", {"fade 1 |box| -1 255 300"}},
        {"FADE 1: box, 0-255, 300", {"fade 1 |box| 0 255 300"}},
        {"FADE 1: box, 10 - 20, 300", {"fade 1 |box| 10 20 300"}},
        {"FADE 1: box, -255, 300", {"fade 1 |box| 0 255 300"}},
        {"FADE 1: box, 100-, 300", {"fade 1 |box| -1 100 300"}},
        {"FADE 1: box", {"fade 1 |box| -1 0 0"}},
        {"MOVE 3: box, 10, 20, 500", {"move 3 |box| 10 20 500"}},
        {"MOVE 3: box, -10, 2x0", {"move 3 |box| 0 2 0"}},
        {"PAUSE 4: 250ms", {"pause 4 250"}},
        {"PAUSE 4:", {"pause 4 0"}},
        {"PAUSE 4: 99999999999", {"pause 4 2147483647"}},
        {"WAIT 2: 1, x2, 3", {"wait 2 |1, x2, 3|"}},
        {"WAIT 2:", {"wait 2 ||"}},
        {"COMMAND 1: hello, world: again", {"command 1 |hello, world: again|"}},
        {"KRINGEL 5: 10,20;30,30;#FF0000", {"kringel 5 |10,20;30,30;#FF0000|"}},
        {"SOUND 1: a\r\nSOUND 2: b\r\n", {"sound 1 |a|", "sound 2 |b|"}},
        {"SOUND 1: a\n\n\n\nSOUND 2: b\n\n", {"sound 1 |a|", "sound 2 |b|"}},
        {"\n\r\n  \t\nSOUND 1: a", {"sound 1 |a|"}},
        {"// ANIM 1: a, b\n  //SOUND 1: x\nSOUND 1: a // b", {"sound 1 |a // b|"}},
        {"/ SOUND 1: a", {}},
        {"JUMP 1: x\nSOUNDS 1: y\nSOUND 1: a\nANIMATION 1: b", {"sound 1 |a|"}},
        {"", {}},
    };
    for (const ScriptCase& c : cases) {
        // A new recorder for each script, so that calls holds nothing of the case before.
        PRBasic<RecordingSequence> sequence = new RecordingSequence;
        sequence->appendSequence(MCString(c.script));
        EXPECT_EQ(sequence->calls, c.expected) << c.script;
    }
}

TEST(SequenceScript, TheTextIsReadWithinItsLengthOnly)
{
    const char text[] = "SOUND 1: abcdef";
    PRBasic<RecordingSequence> sequence = new RecordingSequence;
    // 11 characters end after "SOUND 1: ab". No zero stands there, so reading on to the terminator
    // would give abcdef.
    sequence->appendSequence(MCString(text, 11));
    EXPECT_EQ(sequence->calls, (Calls{"sound 1 |ab|"}));
}

TEST(SequenceScript, WaitListsKeepTheirAllDigitParts)
{
    struct Case {
        const char* list;
        std::vector<int32_t> expected;
    };
    // A part that has anything but digits after trimming is dropped, signs and inner spaces
    // included. An empty part beside a comma counts as 0, so "3," gives 3 and 0, but a wholly
    // blank list gives no parts.
    const Case cases[] = {
        {"", {}}, {"  ", {}}, {"1, 2", {1, 2}}, {"1, x2, 3", {1, 3}}, {"1,,2", {1, 0, 2}},
        {" 7 ", {7}}, {"-1, +2", {}}, {"3,", {3, 0}}, {"1 2", {}},
    };
    for (const Case& c : cases) {
        RWaitAction wait{MCString(c.list)};
        std::vector<int32_t> got;
        for (int32_t i = 0; i < wait.trackList.getSize(); ++i)
            got.push_back(wait.trackList[i]);
        EXPECT_EQ(got, c.expected) << '"' << c.list << '"';
    }
}

TEST(SequenceScript, ItemsGiveTheirAppendCalls)
{
    ZnArray<PlaySequence::RPlaySequenceItem> items;
    auto add = [&](const char* type) {
        PRBasic<PlaySequence::RPlaySequenceItem> item = new PlaySequence::RPlaySequenceItem;
        item->type = type;
        items.addTail(item);
        // The array keeps the item alive after the local holder is gone, so the caller can still
        // fill it in through this pointer.
        return item.operator->();
    };
    auto* anim = add("Animation");
    anim->animTrack = 2;
    anim->animObject = "hero";
    anim->animControlFile = "walk.anc";
    // Gives no call, though ANIM is the keyword in scripts; track 9 would show up in the list
    // below.
    add("ANIM")->animTrack = 9;
    auto* fade = add("FADE");
    fade->fadeTrack = 1;
    fade->fadeObject = "box";
    // An item's alpha range is split at a comma, where a script line has a minus.
    fade->fadeAlpha = "0, 255";
    fade->fadeTime = 300;
    auto* fadeTo = add("fade");
    fadeTo->fadeObject = "box";
    fadeTo->fadeAlpha = "128";
    auto* move = add("move");
    move->moveTrack = 3;
    move->moveObject = "box";
    move->movePosition = " 10 , 20 ";
    move->moveTime = 40;
    auto* wait = add("WAIT");
    wait->waitTrack = 2;
    wait->waitTracks = "1, 3";
    auto* pause = add("pause");
    pause->pauseTrack = 1;
    pause->pauseTime = 70;
    auto* sound = add("Sound");
    sound->soundName = "a.wav";
    auto* command = add("COMMAND");
    command->commandText = "go";
    auto* ring = add("KRINGEL");
    ring->kringelParameters = "off";
    add("");

    PRBasic<RecordingSequence> sequence = new RecordingSequence;
    sequence->appendSequence(&items);
    EXPECT_EQ(sequence->calls, (Calls{"anim 2 |hero|walk.anc|", "fade 1 |box| 0 255 300", "fade 0 |box| -1 128 0",
                                      "move 3 |box| 10 20 40", "wait 2 |1, 3|", "pause 1 70", "sound 0 |a.wav|",
                                      "command 0 |go|", "kringel 0 |off|"}));
}

TEST(SequenceScript, AppendsNumberTheActionsAndCopyTheirTexts)
{
    PRBasic<PlaySequence> sequence = new PlaySequence;
    {
        std::string text = "COMMAND 4: hello\nPAUSE 2: 5";
        sequence->appendSequence(MCString(text.c_str()));
        // Overwrites the buffer the script was read from: an action that kept a pointer into it
        // would not show hello below.
        text.assign(text.size(), 'x');
    }
    ASSERT_EQ(sequence->getActionCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(sequence->getAction(i)->getIndex(), i);
        EXPECT_EQ(sequence->getAction(i)->owner, sequence.operator->());
    }
    EXPECT_EQ(sequence->getAction(0)->getTrack(), 4);
    EXPECT_EQ(sequence->getAction(0)->getKind(), PlaySequence::RSequenceAction::kCommand);
    EXPECT_STREQ(static_cast<RCommandAction*>(sequence->getAction(0))->text.getStr(), "hello");
    EXPECT_EQ(sequence->getAction(1)->getKind(), PlaySequence::RSequenceAction::kPause);
    sequence->setSequence("SOUND 1: a");
    EXPECT_EQ(sequence->getActionCount(), 1) << "setSequence replaces the script";
}

} // namespace
