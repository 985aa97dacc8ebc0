// The button of one tool in the tool bar: a group showing one of five
// phases (up, pressed, up under the pointer, pressed under the pointer,
// disabled), each as a still image of its own or as a state of one state
// animation, with a fallback chain for phases without a look of their own.
// Its look and behaviour come from a tool's BUTTON block (init). It answers
// the click query with whether it is enabled; a momentary button springs
// back more than 500 ms after it went down (ticks compared as 32-bit
// wrap-around differences). Belongs to the thread that owns the display.
//
// The block's types: MODE ("ALTERNATE", "MANUAL", else momentary),
// ANIMATION ("file, x, y"), and the image slots NORM 0, NORMHI 1, ACTIVE 2,
// ACTIVEHI 3, DISABLE 4 (so NORMHI's image shows when pressed and ACTIVE's
// under the pointer, as the data expects). A slot block holds blocks of type
// OFFSET ("x, y": the image's handle is at (-x, -y)) and FILE ("file, x, y":
// the image, placed at (x, y)). Other types are skipped; a later block
// overrides an earlier one. Positions and offsets read from the text are
// held within +-1048576, so the layer tree's sums of them cannot overflow.
#pragma once

#include <mediacore/RBitmap.h>
#include <mediacore/RImageSprite.h>
#include <mediacore/RMultiLayer.h>
#include <mediacore/StateAnim.h>

#include <corelib/MCString.h>
#include <corelib/MSPoint.h>

#include <array>
#include <cstdint>

class RButton : public RMultiLayer {
public:
    static constexpr int32_t kMomentary = 0;
    static constexpr int32_t kAlternate = 1;
    static constexpr int32_t kManual = 2;
    static constexpr int32_t kSlots = 5;
    static constexpr int32_t kDisabledSlot = 4;
    static constexpr int32_t kSpringBackMs = 500;

    RButton();
    ~RButton() override;

    void init(MCString const& data);
    // Slots outside 0..4 are ignored.
    void loadImage(int32_t slot, MCString const& file);
    void loadAnim(MCString const& file);
    void setImageOffset(int32_t slot, MSPoint const& offset);
    void freeImageOffset(int32_t slot);
    void freeImage(int32_t slot);
    void setEnable(bool enable);
    bool isEnabled() const { return enabled; }
    void setMode(int32_t value) { mode = value; }
    int32_t getMode() const { return mode; }
    // Down: 0 -> 1, 2 -> 3; up: 1 -> 0, 3 -> 2.
    void setPressed(bool pressed);
    bool isPressed() const { return phase == 1 || phase == 3; }
    bool isHilight() const { return phase == 2 || phase == 3; }
    int32_t getPhase() const { return phase; }
    // The image sprite, the animation and the group.
    void setClickThreshold(int32_t threshold);

    RImageSprite* getSprite() const { return sprite; }
    StateAnim* getAnim() const { return anim; }
    RBitmap* getImage(int32_t slot) const;
    bool isAnimShown() const { return animShown; }

    bool cbButton(int32_t& result, uint32_t id, RBasic* param, void* user);

private:
    void setPhase(int32_t value);
    void showPhase();
    static bool validSlot(int32_t slot) { return slot >= 0 && slot < kSlots; }
    void readSlot(int32_t slot, MCString const& data);

    PRBasic<RImageSprite> sprite;
    std::array<PRBasic<RBitmap>, kSlots> phaseImages;
    std::array<bool, kSlots> imageLoaded{};
    std::array<MSPoint, kSlots> phaseOffsets;
    std::array<bool, kSlots> offsetSet{};
    PRBasic<StateAnim> anim;
    bool animLoaded = false;
    bool animShown = false;
    bool enabled = true;
    int32_t mode = kMomentary;
    uint32_t pressTick = 0;
    int32_t phase = 0;
};
