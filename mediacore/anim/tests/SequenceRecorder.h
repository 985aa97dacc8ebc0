// A sequence that records its append calls as text instead of making
// actions, for the tests of the script forms.
#pragma once

#include <mediacore/PlaySequence.h>

#include <string>
#include <vector>

namespace seqtest {

using Calls = std::vector<std::string>;

// Records the append calls instead of making actions.
class RecordingSequence : public PlaySequence {
public:
    // Strings are put between bars and numbers stand bare, so an empty name or a stray space shows
    // up in a comparison. As in the other overrides, the base class is not called.
    void appendAnim(int32_t track, MCString const& object, MCString const& file) override
    {
        add("anim " + std::to_string(track) + " |" + text(object) + "|" + text(file) + "|");
    }
    void appendSound(int32_t track, MCString const& sound) override
    {
        add("sound " + std::to_string(track) + " |" + text(sound) + "|");
    }
    void appendWait(int32_t track, MCString const& tracks) override
    {
        add("wait " + std::to_string(track) + " |" + text(tracks) + "|");
    }
    void appendPause(int32_t track, int32_t time) override
    {
        add("pause " + std::to_string(track) + " " + std::to_string(time));
    }
    // The target is written as x, then y, with the time last: a move to (10, 20) in 40 ms ends in
    // "10 20 40".
    void appendMove(int32_t track, MCString const& object, MSPoint const& target, int32_t time) override
    {
        add("move " + std::to_string(track) + " |" + text(object) + "| " + std::to_string(target.x) + " " +
            std::to_string(target.y) + " " + std::to_string(time));
    }
    // Start and target alpha come before the time, so "fade 3 |box| 0 255 300" goes from 0 to 255
    // in 300 ms.
    void appendFade(int32_t track, MCString const& object, int32_t from, int32_t to, int32_t time) override
    {
        add("fade " + std::to_string(track) + " |" + text(object) + "| " + std::to_string(from) + " " +
            std::to_string(to) + " " + std::to_string(time));
    }
    void appendCommand(int32_t track, MCString const& command) override
    {
        add("command " + std::to_string(track) + " |" + text(command) + "|");
    }
    void appendKringel(int32_t track, MCString const& params) override
    {
        add("kringel " + std::to_string(track) + " |" + text(params) + "|");
    }

    // In call order and never cleared, so using one recorder for a second script adds to the first
    // one's calls.
    Calls calls;

private:
    // A std::string must not be built from a null pointer, so a null start address is replaced by
    // "". This relies on strLen() being 0 in that case.
    static std::string text(MCString const& s) { return std::string(s.getStartAdr() ? s.getStartAdr() : "", s.strLen()); }
    void add(std::string call) { calls.push_back(std::move(call)); }
};

} // namespace seqtest
