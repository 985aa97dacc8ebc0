// The script forms of a sequence: the text and the item array, both ending
// in the append operations.
#include <mediacore/PlaySequence.h>

#include "SequenceActions.h"
#include "SequenceText.h"

using namespace sequence_text;

namespace {

// The FADE alpha of the text form: "to", or "from-to". An empty part after
// the "-" leaves the one-value form; an empty part before it reads as 0.
void readFadeAlpha(MCString const& field, int32_t& from, int32_t& to)
{
    // "200-50" gives from 200 and to 50. "80" and "80-" both give from -1 and to 80, where -1
    // stands for no start value given. "-50" gives from 0 and to 50.
    const int32_t dash = find(field, '-');
    MCString second = dash < 0 ? MCString() : trimmed(tailAfter(field, dash));
    if (second.strLen() == 0) {
        from = -1;
        to = leadingNumber(trimmed(dash < 0 ? field : head(field, dash)));
        return;
    }
    from = leadingNumber(trimmed(head(field, dash)));
    to = leadingNumber(second);
}

} // namespace

// Works line by line on "KEYWORD track: arguments" and adds to the actions already there, since
// nothing is cleared here. For example "FADE 3: lamp, 255-0, 500" becomes appendFade(3, "lamp",
// 255, 0, 500). A line with an unknown keyword is passed over silently, and missing arguments read
// as empty text or 0.
void PlaySequence::appendSequence(MCString const& text)
{
    MCString rest = text;
    while (rest.strLen() > 0) {
        const int32_t end = find(rest, '\n');
        // Trimming also drops the carriage return of a CR LF line end, which would otherwise stay
        // at the end of names.
        MCString line = trimmed(end < 0 ? rest : head(rest, end));
        if (end < 0) {
            rest.clear();
        } else {
            // Skips the whole run of line feeds, so directly following empty lines never come up
            // as lines of their own. The new view starts behind them, which shortens rest on every
            // pass and ends the loop.
            int32_t next = end;
            while (next < rest.strLen() && rest.getStartAdr()[next] == '\n')
                ++next;
            rest = MCString(rest.getStartAdr() + next, rest.strLen() - next);
        }
        if (line.strLen() == 0 || (line.strLen() >= 2 && line.getChr(0) == '/' && line.getChr(1) == '/'))
            continue;

        const int32_t colon = find(line, ':');
        MCString headText = trimmed(colon < 0 ? line : head(line, colon));
        MCString args = colon < 0 ? MCString() : trimmed(tailAfter(line, colon));
        // The keyword ends at the first digit, so "MOVE 2" and "MOVE2" both give keyword MOVE and
        // track 2. Without a digit the whole head is the keyword and the track is 0.
        int32_t digit = 0;
        while (digit < headText.strLen() && !isDigit(headText.getChr(digit)))
            ++digit;
        MCString keyword = trimmed(head(headText, digit));
        const int32_t track = leadingNumber(trimmed(MCString(headText.getStartAdr() + digit, headText.strLen() - digit)));

        if (strcmpci(keyword, "ANIM") == 0) {
            // Only the first comma separates. Whatever follows it is the file name, further commas
            // included; without a comma the file name is empty.
            MCString object = nextField(args);
            appendAnim(track, object, trimmed(args));
        } else if (strcmpci(keyword, "SOUND") == 0) {
            appendSound(track, args);
        } else if (strcmpci(keyword, "WAIT") == 0) {
            appendWait(track, args);
        } else if (strcmpci(keyword, "PAUSE") == 0) {
            appendPause(track, leadingNumber(args));
        } else if (strcmpci(keyword, "MOVE") == 0) {
            MCString object = nextField(args);
            // nextField shortens args on each call, so the order of the calls decides which number
            // is which. x and y are read into locals because C++ does not fix the order in which
            // function arguments are evaluated.
            const int32_t x = leadingNumber(nextField(args));
            const int32_t y = leadingNumber(nextField(args));
            appendMove(track, object, MSPoint(x, y), leadingNumber(nextField(args)));
        } else if (strcmpci(keyword, "FADE") == 0) {
            MCString object = nextField(args);
            int32_t from = -1;
            int32_t to = 0;
            readFadeAlpha(nextField(args), from, to);
            appendFade(track, object, from, to, leadingNumber(nextField(args)));
        } else if (strcmpci(keyword, "COMMAND") == 0) {
            appendCommand(track, args);
        } else if (strcmpci(keyword, "KRINGEL") == 0) {
            appendKringel(track, args);
        }
    }
}

// Item form of the same appends: the type picks which group of the item's members is read, and the
// others are ignored. A null list or null element is skipped, as is an item whose type matches no
// branch, so action indexes can differ from positions in the list.
void PlaySequence::appendSequence(ZnArray<RPlaySequenceItem, ImplZnArray>* list)
{
    if (!list)
        return;
    for (int32_t i = 0; i < list->getSize(); ++i) {
        PRBasic<RPlaySequenceItem> item = list->getElemAt(i);
        if (!item)
            continue;
        const MString& type = item->type;
        if (strcmpci(type, "ANIMATION") == 0) {
            appendAnim(item->animTrack, item->animObject, item->animControlFile);
        } else if (strcmpci(type, "SOUND") == 0) {
            appendSound(item->soundTrack, item->soundName);
        } else if (strcmpci(type, "WAIT") == 0) {
            appendWait(item->waitTrack, item->waitTracks);
        } else if (strcmpci(type, "PAUSE") == 0) {
            appendPause(item->pauseTrack, item->pauseTime);
        } else if (strcmpci(type, "MOVE") == 0) {
            // A working view, because nextField cuts the x part off it. "120, 45" gives the point
            // (120, 45); "120" alone gives (120, 0).
            MCString position = item->movePosition;
            const int32_t x = leadingNumber(nextField(position));
            appendMove(item->moveTrack, item->moveObject, MSPoint(x, leadingNumber(trimmed(position))),
                       item->moveTime);
        } else if (strcmpci(type, "FADE") == 0) {
            MCString alpha = item->fadeAlpha;
            // Must be looked up before nextField removes the comma. Here a comma separates the two
            // values, not the "-" of the text form: "200,50" fades from 200 to 50 and "80" passes
            // from as -1. A trailing comma still counts as two values, so "80," fades from 80 to
            // 0.
            const bool two = find(alpha, ',') >= 0;
            const int32_t first = leadingNumber(nextField(alpha));
            if (two)
                appendFade(item->fadeTrack, item->fadeObject, first, leadingNumber(trimmed(alpha)), item->fadeTime);
            else
                appendFade(item->fadeTrack, item->fadeObject, -1, first, item->fadeTime);
        } else if (strcmpci(type, "COMMAND") == 0) {
            appendCommand(item->commandTrack, item->commandText);
        } else if (strcmpci(type, "KRINGEL") == 0) {
            appendKringel(item->kringelTrack, item->kringelParameters);
        }
    }
}

// Common end of all the append operations: ties the new action to this sequence and its track,
// then stores it.
void PlaySequence::appendAction(RSequenceAction* action, int32_t track)
{
    // Holds a reference to the new action until the array has taken it.
    PRBasic<RSequenceAction> held = action;
    action->owner = this;
    // Taken before addTail, so it equals the action's place in the array: the first action gets 0,
    // the next 1.
    action->index = actions.getSize();
    action->track = track;
    actions.addTail(action);
}

void PlaySequence::appendAnim(int32_t track, MCString const& object, MCString const& file)
{
    appendAction(new RAnimAction(object, file), track);
}

void PlaySequence::appendSound(int32_t track, MCString const& sound)
{
    appendAction(new RSoundAction(sound), track);
}

void PlaySequence::appendWait(int32_t track, MCString const& list)
{
    appendAction(new RWaitAction(list), track);
}

void PlaySequence::appendPause(int32_t track, int32_t ms)
{
    appendAction(new RPauseAction(ms), track);
}

void PlaySequence::appendMove(int32_t track, MCString const& object, MSPoint const& target, int32_t ms)
{
    appendAction(new RMoveAction(object, target, ms), track);
}

void PlaySequence::appendFade(int32_t track, MCString const& object, int32_t from, int32_t to, int32_t ms)
{
    appendAction(new RFadeAction(object, from, to, ms), track);
}

void PlaySequence::appendCommand(int32_t track, MCString const& text)
{
    appendAction(new RCommandAction(text), track);
}

void PlaySequence::appendKringel(int32_t track, MCString const& text)
{
    appendAction(new RKringelAction(text), track);
}
