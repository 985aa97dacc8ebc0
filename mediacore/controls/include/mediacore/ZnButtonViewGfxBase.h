// What every drawn view of a model/view button shares: the phase fallbacks,
// the mouse and the shortcut key turned into model commands, the mouse
// capture while the left button is down, the tooltip (a text, a layer, or a
// sound or sequence played through globalZnButtonViewTooltipControl), the
// click and wait sounds, and the events it sends on its own producer with a
// ZnButtonViewNotify: 0x40105900 when the button went down, 0x40105901 when
// it was clicked, 0x40105903 with a phase to show. The concrete views say
// which phases they have (setPhasePresent), draw the one getPhaseIdx picks in
// updateElements and implement setGfxClickThreshold. Ticks are compared as
// 32-bit wrap-around differences. Belongs to the thread that owns the display.
#pragma once

#include <mediacore/ZnButtonViewBase.h>

#include <corelib/MCString.h>
#include <corelib/MString.h>

#include <array>
#include <cstdint>

class ToolLayer;

constexpr uint32_t kMsgViewWentDown = 0x40105900;
constexpr uint32_t kMsgViewClicked = 0x40105901;
constexpr uint32_t kMsgViewShowPhase = 0x40105903;

class ZnButtonViewGfxBase : public ZnButtonViewBase {
public:
    // View flags.
    static constexpr uint32_t kPressedOutAsPressed = 0x40000;
    static constexpr uint32_t kPressedOutAsNormal = 0x80000;
    static constexpr uint32_t kTooltipsOnlyEnabled = 0x1000000;
    static constexpr uint32_t kIgnoreInput = 0x2000000;

    ZnButtonViewGfxBase();
    // Releases a capture still held.
    ~ZnButtonViewGfxBase() override;

    virtual void setToolLayer(ToolLayer* layer) { toolLayer = layer; }
    virtual void setToolId(int32_t id) { toolId = id; }
    virtual void setGfxClickThreshold(int32_t threshold) = 0;
    ToolLayer* getToolLayer() const { return toolLayer; }
    int32_t getToolId() const { return toolId; }

    // Also clears the model's flag 0x400 when the view has no pressed-out
    // look (neither a picture of its own nor one of the two fallback flags)
    // and the model had it, and sets it again when the view has one.
    void setFlags(uint32_t flags) override;
    void setBehaviorFlags(int32_t flags) { setFlags(static_cast<uint32_t>(flags)); }
    // Commands 7, 8 and 9 from the model; false for every other.
    bool executeCommand(Command* command) override;

    // The phase drawn for `phase`: itself when present, else down the chain
    // pressed-out -> pressed (flag 0x40000) or normal (flag 0x80000) or
    // mouseover, pressed -> mouseover, mouseover and disabled -> normal.
    int32_t getPhaseIdx(int32_t phase) const;

    void setTooltipText(MCString const& text) { tooltipText = text; }
    void setTooltipLayer(RLayer* layer, uint8_t options);
    // Store the name; an empty tooltip text, or one already played ("*..."),
    // becomes "*" and the name.
    void setTooltipSeq(MCString const& name);
    void setTooltipSnd(MCString const& name);
    void enableTooltips(bool on) { tooltipsOn = on; }
    MString const& getTooltipText() const { return tooltipText; }
    void setClickSnd(MCString const& name) { clickSound = name; }
    void setClickSeq(MCString const& name) { clickSequence = name; }
    void setWaitSnd(MCString const& name, int32_t delay, bool loop);
    void setEnterLeaveTexts(MCString const& enter, MCString const& leave);
    // The shortcut in the form parseKeyString reads.
    void setKey(MCString const& text);
    uint16_t getKeyCode() const { return keyCode; }

    // Enter (true) or leave (false) on the model: the concrete views'
    // highlight is their mouseover phase.
    void setHighlight(bool on);
    // Disarms; enabling with a wait sound plays it at once when the delay is
    // 0 and arms it otherwise; disabling stops it.
    void enableWaitSnd(bool on);
    // Kept for the concrete view, which reads it.
    void setClickArea(MCString const& text) { clickArea = text; }

    bool isCaptured() const { return captured; }

protected:
    void setPhasePresent(int32_t phase, bool present);
    MString const& getClickArea() const { return clickArea; }

private:
    bool cbThis(int32_t& result, uint32_t id, RBasic* param, void* user);
    void toModel(int32_t command);
    bool modelEnabled() const;
    void send(uint32_t id, int32_t value, int32_t x, int32_t y);
    void onPress(RBasic* param);
    void onRelease(RBasic* param);
    bool answerTooltip(RBasic* param);
    void onTime(RBasic* param);

    MString tooltipText;
    PRBasic<RLayer> tooltipLayer;
    uint8_t tooltipOptions = 0;
    MString tooltipSound;
    MString tooltipSequence;
    MString clickSound;
    MString clickSequence;
    MString waitSound;
    int32_t waitDelay = 0;
    bool waitLoop = false;
    MString enterText;
    MString leaveText;
    uint16_t keyCode = 0;
    ToolLayer* toolLayer = nullptr;
    int32_t toolId = -1;
    std::array<bool, 5> phasePresent{};
    bool captured = false;
    bool tooltipsOn = true;
    int32_t waitStart = -1;
    bool waitArmed = false;
    MString clickArea;
};
