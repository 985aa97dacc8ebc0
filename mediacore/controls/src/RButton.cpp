/*
 * A push button drawn from still images, an animation, or both. Data blocks or setter calls fill
 * five slots, and mouse and time messages change the phase; both paths end in showPhase, which
 * picks what to display. Phases 0 to 3 combine two facts: 1 is added for pressed and 2 for the
 * mouse being over the button. The disabled look is a separate slot, so the phase is still tracked
 * while the button is disabled.
 */
#include <mediacore/RButton.h>

#include "ToolText.h"

#include <mediacore/ControlMessages.h>
#include <mediacore/DisplayNotify.h>

#include <appshell/MyWinNotify.h>
#include <corelib/ParseBlocks.h>
#include <corelib/RCallback.h>
#include <platform/Clock.h>

namespace {

// Indexed by slot number, and also used as the state names looked up in the animation, so renaming
// one changes which animations match.
constexpr const char* kPhaseNames[RButton::kSlots] = {"Norm", "Active", "NormHilite", "ActiveHilite", "Disabled"};

struct SlotBlock {
    const char* type;
    int32_t slot;
};

constexpr SlotBlock kSlotBlocks[] = {{"NORM", 0}, {"NORMHI", 1}, {"ACTIVE", 2}, {"ACTIVEHI", 3}, {"DISABLE", 4}};

// -v with 32-bit wrap-around, so the most negative offset stays itself.
int32_t negated(int32_t v)
{
    return static_cast<int32_t>(0u - static_cast<uint32_t>(v));
}

// The next slot of the fallback chain, or -1 after slot 0.
int32_t fallback(int32_t slot)
{
    // A slot without content borrows from a simpler one: 3 goes to 1 and then 0, while 1, 2 and 4
    // go straight to 0. The -1 ends the loop in showPhase.
    switch (slot) {
    case 3:
        return 1;
    case 1:
    case 2:
    case 4:
        return 0;
    default:
        return -1;
    }
}

} // namespace

RButton::RButton() : sprite(new RImageSprite), anim(new StateAnim)
{
    // Every slot gets a bitmap up front, so the code can use the pointers without null checks;
    // whether there is a picture in one is told by imageLoaded.
    for (PRBasic<RBitmap>& image : phaseImages)
        image = new RBitmap;
    sprite->setPriority(0);
    addLayer(sprite);
    // Hidden until a phase finds its state in it.
    anim->setAlpha(0);
    anim->setPriority(1);
    addLayer(anim);
    setClaimHits(true);
    getProducer().addCallback(RMemberCallback<RButton>::create(this, &RButton::cbButton, nullptr, 10, 0, -1));
}

RButton::~RButton() = default;

RBitmap* RButton::getImage(int32_t slot) const
{
    return validSlot(slot) ? static_cast<RBitmap*>(phaseImages[size_t(slot)]) : nullptr;
}

void RButton::init(MCString const& data)
{
    ParseBlocks blocks(data);
    for (bool more = blocks.goFirstBlock(); more; more = blocks.goNextBlock()) {
        const MCString type = blocks.getActType();
        if (tooltext::named(type, "MODE")) {
            const MCString value = blocks.getActData();
            // A value other than ALTERNATE or MANUAL selects momentary mode.
            mode = tooltext::named(value, "ALTERNATE") ? kAlternate : tooltext::named(value, "MANUAL") ? kManual : kMomentary;
        } else if (tooltext::named(type, "ANIMATION")) {
            MCNString rest(blocks.getActData());
            const MCString file = tooltext::nextField(rest);
            loadAnim(file);
            // x is read in its own statement because nextField consumes the text and C++ does not
            // fix the order in which arguments are evaluated. Read inside one call, x and y could
            // be swapped.
            const int32_t x = tooltext::coordinate(tooltext::nextField(rest));
            anim->setOffset(MSPoint(x, tooltext::coordinate(tooltext::nextField(rest))));
        } else {
            for (const SlotBlock& s : kSlotBlocks)
                if (tooltext::named(type, s.type))
                    readSlot(s.slot, blocks.getActData());
        }
    }
}

void RButton::readSlot(int32_t slot, MCString const& data)
{
    ParseBlocks blocks(data);
    for (bool more = blocks.goFirstBlock(); more; more = blocks.goNextBlock()) {
        if (tooltext::named(blocks.getActType(), "OFFSET")) {
            setImageOffset(slot, tooltext::point(blocks.getActData()));
        } else if (tooltext::named(blocks.getActType(), "FILE")) {
            MCNString rest(blocks.getActData());
            const MCString file = tooltext::nextField(rest);
            const int32_t x = tooltext::coordinate(tooltext::nextField(rest));
            const int32_t y = tooltext::coordinate(tooltext::nextField(rest));
            loadImage(slot, file);
            phaseImages[size_t(slot)]->setOffset(MSPoint(x, y));
            // loadImage has already refreshed the display, but before the offset was set. This
            // second call passes the new offset to the sprite.
            showPhase();
        }
    }
}

void RButton::loadImage(int32_t slot, MCString const& file)
{
    if (!validSlot(slot))
        return;
    imageLoaded[size_t(slot)] = phaseImages[size_t(slot)]->loadImage(file);
    showPhase();
}

void RButton::loadAnim(MCString const& file)
{
    animLoaded = anim->loadAnimation(file);
    showPhase();
}

void RButton::setImageOffset(int32_t slot, MSPoint const& offset)
{
    if (!validSlot(slot))
        return;
    phaseOffsets[size_t(slot)] = offset;
    offsetSet[size_t(slot)] = true;
    showPhase();
}

void RButton::freeImageOffset(int32_t slot)
{
    if (!validSlot(slot))
        return;
    phaseOffsets[size_t(slot)] = MSPoint();
    offsetSet[size_t(slot)] = false;
    showPhase();
}

void RButton::freeImage(int32_t slot)
{
    if (!validSlot(slot))
        return;
    // The sprite may still hold this bitmap, and showPhase changes nothing when no slot offers a
    // picture. Shrinking it to zero size makes the freed image disappear in that case too.
    phaseImages[size_t(slot)]->setBaseSize(MSPoint(0, 0));
    imageLoaded[size_t(slot)] = false;
    showPhase();
}

void RButton::setEnable(bool enable)
{
    if (enable == enabled)
        return;
    enabled = enable;
    showPhase();
}

// Steps between neighbouring phases, so the hover part is kept: 2 becomes 3 on press and 3 becomes
// 2 on release. Repeating the current condition does nothing.
void RButton::setPressed(bool pressed)
{
    if (pressed && (phase == 0 || phase == 2))
        setPhase(phase + 1);
    else if (!pressed && (phase == 1 || phase == 3))
        setPhase(phase - 1);
}

void RButton::setClickThreshold(int32_t threshold)
{
    sprite->setClickThreshold(threshold);
    anim->setClickThreshold(threshold);
    RMultiLayer::setClickThreshold(threshold);
}

void RButton::setPhase(int32_t value)
{
    if (value == phase)
        return;
    phase = value;
    // Also runs when the mouse enters or leaves a pressed button (1 to 3 or 3 to 1), which
    // restarts the spring-back time.
    if (phase == 1 || phase == 3)
        pressTick = GetTickCount();
    showPhase();
}

// Walks the fallback chain and settles picture and placement separately. In phase 3, with an image
// in slot 0 and an offset in slot 1, slot 3 gives nothing, slot 1 the offset and slot 0 the image.
// Whatever no slot supplies stays as it was.
void RButton::showPhase()
{
    bool picture = false;
    bool placed = false;
    for (int32_t s = enabled ? phase : kDisabledSlot; s >= 0 && !(picture && placed); s = fallback(s)) {
        const MCString name(kPhaseNames[s]);
        // Within a slot the animation goes before the image, but an image in an earlier slot of
        // the chain beats an animation state found later.
        if (animLoaded && !picture && anim->findAnim(MCString(""), MCString("default"), name, MCString("default"))) {
            // An animation already on screen moves to the new state by transition. One that was
            // hidden is set directly, as there is no visible state to start from.
            if (animShown) {
                anim->goState(name);
            } else {
                animShown = true;
                anim->setAlpha(255);
                sprite->setAlpha(0);
                anim->setState(name);
            }
            // The animation has its own offset, so finding a state also settles the placement and
            // the slot offsets are not consulted.
            picture = placed = true;
        }
        if (!picture && imageLoaded[size_t(s)]) {
            picture = true;
            sprite->setAlpha(255);
            if (animShown) {
                animShown = false;
                anim->setAlpha(0);
            }
            RBitmap* image = phaseImages[size_t(s)];
            sprite->setBitmap(image);
            sprite->setOffset(image->getOffset());
        }
        if (!placed && offsetSet[size_t(s)]) {
            placed = true;
            const MSPoint& at = phaseOffsets[size_t(s)];
            sprite->setHandle(MSPoint(negated(at.x), negated(at.y)));
        }
    }
}

// Clicks and click queries are handled here, while hover and time messages return false so that
// others see them too. In manual mode a press is consumed without changing the phase, leaving that
// to setPressed.
bool RButton::cbButton(int32_t& result, uint32_t id, RBasic* param, void*)
{
    switch (id) {
    case kMsgClickQuery:
        result = enabled ? 1 : 0;
        return true;
    case kMsgLButtonDown:
        if (mode == kAlternate)
            setPressed(!isPressed());
        else if (mode == kMomentary)
            setPressed(true);
        result = 0;
        return true;
    case kMsgMouseEnter:
        if (phase == 0 || phase == 1)
            setPhase(phase + 2);
        return false;
    case kMsgMouseLeave:
        if (phase == 2 || phase == 3)
            setPhase(phase - 2);
        return false;
    case kMsgTime:
        // A momentary button releases itself after kSpringBackMs; no button-up message is
        // involved. The signed difference keeps the comparison right when the 32-bit tick count
        // wraps.
        if (mode == kMomentary && isPressed() && param) {
            const auto now = static_cast<uint32_t>(static_cast<TimeNotify*>(param)->time1);
            if (static_cast<int32_t>(now - (pressTick + kSpringBackMs)) > 0)
                setPressed(false);
        }
        return false;
    default:
        return false;
    }
}
