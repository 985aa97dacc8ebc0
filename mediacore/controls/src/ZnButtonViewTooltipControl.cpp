/*
 * Plays the tooltip, click and wait sounds of the button views and keeps named lists of layers for
 * blinking. Each kind of sound has a slot that holds one sound at a time; a tooltip may instead
 * run as a script in tooltipSequence, marked with kTooltipPlayValue. Stopping and playing queries
 * cover both forms of tooltip. Blink lists are only stored here and found by name.
 */
#include <mediacore/ZnButtonViewTooltipControl.h>

#include "ToolText.h"

#include <mediacore/GlobalSoundSystem.h>

#include <appshell/ListFile.h>

#include <algorithm>
#include <cstring>

Singleton_ZnButtonViewTooltipControl globalZnButtonViewTooltipControl;

namespace {

// "a.wav" has 5 characters and the tail ".wav" has 4, so one is cut from the head and the rest is
// compared. Shorter names fail before the difference could become negative.
bool endsWith(MCString const& name, char const* tail)
{
    const auto n = static_cast<int32_t>(std::strlen(tail));
    if (name.strLen() < n)
        return false;
    MCString end(name);
    end.removeHead(name.strLen() - n);
    return tooltext::named(end, tail);
}

// Ends the sound in the slot and, for a name, opens a new one there.
SoundObj* reopen(PRBasic<SoundObj>& slot, MCString const& name)
{
    if (slot)
        slot->stop(true);
    slot = nullptr;
    if (name.strLen() <= 0)
        return nullptr;
    slot = new SoundObj;
    slot->open(MString(name), nullptr, false);
    return slot;
}

bool playing(SoundObj* sound)
{
    return sound && sound->isPlaying();
}

} // namespace

ZnButtonViewTooltipControl::ZnButtonViewTooltipControl() = default;

ZnButtonViewTooltipControl::~ZnButtonViewTooltipControl()
{
    for (SoundObj* sound : {static_cast<SoundObj*>(tooltipSound), static_cast<SoundObj*>(clickSound),
                            static_cast<SoundObj*>(waitSound)})
        if (sound)
            sound->stop(true);
    if (isSequencePlaying())
        tooltipSequence->stop(true);
}

void ZnButtonViewTooltipControl::playTooltip(MCString const& name, bool interrupt)
{
    // interrupt ends only the previous tooltip. Another unpaused sound still makes the call return
    // without playing, and nothing is queued for later.
    if (interrupt)
        stopTooltip();
    if (isTooltipPlaying() || gSSystem->isAnySoundPlayingAndNotPaused())
        return;
    const bool list = endsWith(name, ".lst");
    if (!list && !endsWith(name, ".wav") && !endsWith(name, ".ogg")) {
        playScript(name);
        return;
    }
    PRBasic<SoundObj> sound = new SoundObj;
    if (list) {
        // For a .lst name the sound comes from the entry ZnListAccess returns; without one
        // tooltipSound is left as it was.
        PRBasic<IFile> entry = ZnListAccess(name);
        if (!entry)
            return;
        sound->open(static_cast<IFile*>(entry), nullptr, false);
    } else {
        sound->open(MString(name), nullptr, false);
    }
    tooltipSound = sound;
    sound->play();
}

void ZnButtonViewTooltipControl::playScript(MCString const& name)
{
    MString script;
    if (!tooltipSequence || !script.readFile(name))
        return;
    tooltipSequence->setSequence(script);
    tooltipSequence->play(kTooltipPlayValue);
}

bool ZnButtonViewTooltipControl::isSequencePlaying() const
{
    // The sequence may be playing something else. Only a run with kTooltipPlayValue counts as a
    // tooltip, so stopTooltip and the destructor leave other runs alone.
    return tooltipSequence && tooltipSequence->isPlaying() && tooltipSequence->playValue == kTooltipPlayValue;
}

void ZnButtonViewTooltipControl::stopTooltip()
{
    reopen(tooltipSound, MCString(""));
    if (isSequencePlaying())
        tooltipSequence->stop(false);
}

bool ZnButtonViewTooltipControl::isTooltipPlaying()
{
    return playing(tooltipSound) || isSequencePlaying();
}

void ZnButtonViewTooltipControl::playClickSnd(MCString const& name)
{
    // An empty name just stops the current click sound, because reopen then returns null.
    if (SoundObj* sound = reopen(clickSound, name))
        sound->play();
}

bool ZnButtonViewTooltipControl::isClickSndPlaying()
{
    return playing(clickSound);
}

void ZnButtonViewTooltipControl::playWaitSnd(MCString const& name, bool loop)
{
    if (SoundObj* sound = reopen(waitSound, name)) {
        if (loop)
            sound->playLoop();
        else
            sound->play();
    }
}

bool ZnButtonViewTooltipControl::isWaitSndPlaying()
{
    return playing(waitSound);
}

ZnButtonViewTooltipControl::BlinkList* ZnButtonViewTooltipControl::findBlinkList(MCString const& name)
{
    // The result points into the blinkLists vector and holds only until a list is added or
    // removed.
    auto it = std::find_if(blinkLists.begin(), blinkLists.end(),
                           [&](BlinkList const& l) { return tooltext::named(l.name, name); });
    return it == blinkLists.end() ? nullptr : &*it;
}

ZnButtonViewTooltipControl::BlinkList const* ZnButtonViewTooltipControl::findBlinkList(MCString const& name) const
{
    return const_cast<ZnButtonViewTooltipControl*>(this)->findBlinkList(name);
}

void ZnButtonViewTooltipControl::createBlinkList(MCString const& name, int32_t interval, bool on)
{
    BlinkList* list = findBlinkList(name);
    if (!list) {
        blinkLists.emplace_back();
        list = &blinkLists.back();
        list->name = name;
    }
    // A list that already exists keeps its members; only its interval and on state are replaced.
    list->interval = interval;
    list->on = on;
}

void ZnButtonViewTooltipControl::clearBlinkList(MCString const& name)
{
    if (BlinkList* list = findBlinkList(name))
        list->members.clear();
}

void ZnButtonViewTooltipControl::removeBlinkList(MCString const& name)
{
    std::erase_if(blinkLists, [&](BlinkList const& l) { return tooltext::named(l.name, name); });
}

bool ZnButtonViewTooltipControl::addToBlinkList(MCString const& name, RLayer* button)
{
    BlinkList* list = findBlinkList(name);
    if (!list || !button)
        return false;
    // Duplicates are not filtered: a button added twice is listed twice.
    list->members.emplace_back(button);
    return true;
}

std::vector<PRBasic<RLayer>> const* ZnButtonViewTooltipControl::getBlinkList(MCString const& name) const
{
    BlinkList const* list = findBlinkList(name);
    // Null means the name is unknown; an empty vector means the list has no members.
    return list ? &list->members : nullptr;
}
