// The one player of the model/view buttons' spoken tooltips, click sounds and
// wait sounds, reached through globalZnButtonViewTooltipControl. A tooltip
// name ending in ".lst" plays the next entry of that list file
// (ZnListAccess) as a sound, one ending in ".wav" or ".ogg" plays that sound,
// and any other names a sequence script file, played with the play value
// kTooltipPlayValue on the sequence the host gives the control (the host
// drives its time and registers its objects; without one, scripts play
// nothing). No tooltip starts while any sound of the sound system plays (an
// interrupting one first ends the tooltip still playing, then checks). The
// control also keeps the texts the buttons hand it on entering and leaving,
// and named blink lists of buttons that other parts of the engine fill; the
// lists are kept and nothing blinks. Used on the thread that runs the idle
// step.
#pragma once

#include <mediacore/PlaySequence.h>
#include <mediacore/RLayer.h>
#include <mediacore/SoundObj.h>

#include <corelib/MCString.h>
#include <corelib/MString.h>
#include <corelib/RBasic.h>
#include <corelib/Singleton.h>

#include <cstdint>
#include <vector>

class ZnButtonViewTooltipControl : public RBasic {
public:
    static constexpr int32_t kTooltipPlayValue = -9999;

    ZnButtonViewTooltipControl();
    ~ZnButtonViewTooltipControl() override;

    void setTooltipSequence(PlaySequence* sequence) { tooltipSequence = sequence; }
    PlaySequence* getTooltipSequence() const { return tooltipSequence; }

    // With `interrupt` a tooltip still playing ends first; without it the
    // name plays only when no tooltip plays.
    void playTooltip(MCString const& name, bool interrupt);
    void stopTooltip();
    bool isTooltipPlaying();
    void playClickSnd(MCString const& name);
    bool isClickSndPlaying();
    // Once or looping; an empty name stops the wait sound.
    void playWaitSnd(MCString const& name, bool loop);
    bool isWaitSndPlaying();

    void setEnterText(MCString const& text) { enterText = text; }
    void setLeaveText(MCString const& text) { leaveText = text; }
    MString const& getEnterText() const { return enterText; }
    MString const& getLeaveText() const { return leaveText; }

    // Creating a list that exists keeps its members; the number and the flag
    // are kept with it.
    void createBlinkList(MCString const& name, int32_t interval, bool on);
    void clearBlinkList(MCString const& name);
    void removeBlinkList(MCString const& name);
    // False when there is no list of that name.
    bool addToBlinkList(MCString const& name, RLayer* button);
    // The members of the list, or null when there is none.
    std::vector<PRBasic<RLayer>> const* getBlinkList(MCString const& name) const;

private:
    struct BlinkList {
        MString name;
        int32_t interval = 0;
        bool on = false;
        std::vector<PRBasic<RLayer>> members;
    };
    BlinkList* findBlinkList(MCString const& name);
    BlinkList const* findBlinkList(MCString const& name) const;
    bool isSequencePlaying() const;
    void playScript(MCString const& name);

    PRBasic<SoundObj> tooltipSound;
    PRBasic<PlaySequence> tooltipSequence;
    PRBasic<SoundObj> clickSound;
    PRBasic<SoundObj> waitSound;
    MString enterText;
    MString leaveText;
    std::vector<BlinkList> blinkLists;
};

class Singleton_ZnButtonViewTooltipControl
    : public Singleton<ZnButtonViewTooltipControl, Singleton_ZnButtonViewTooltipControl> {};
extern Singleton_ZnButtonViewTooltipControl globalZnButtonViewTooltipControl;
