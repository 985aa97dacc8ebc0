// The tool button on the manual clock: its phases and their fallbacks,
// still images and an animation read from BUTTON blocks, the three modes
// and the disabled look.
#include <mediacore/RButton.h>

#include "ControlTestSupport.h"

#include <mediacore/ControlMessages.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test gets a fresh button without a parent layer. Messages go straight to its producer, and
// time moves through tick alone. The manual clock is a process-wide switch, so the destructor
// turns it off again for the tests that follow.
class ToolButton : public testing::Test {
protected:
    ToolButton() { platform::enableManualClock(50000); }
    ~ToolButton() override { platform::disableManualClock(); }

    void send(uint32_t id)
    {
        int32_t result = 0;
        button->getProducer().sendCallback(result, id, new MouseNotify(button, 0, 0, 0, 0));
    }
    void tick(DWORD ms)
    {
        // The clock moves before the time step goes out, so that the button sees the new time in
        // that very step.
        platform::advanceClock(ms);
        controltest::timeStep(*button);
    }
    // The slot whose image the sprite shows, or -1.
    int32_t shownSlot() const
    {
        // The lowest matching slot wins. The result says which picture is in the sprite, not
        // whether it can be seen: while an animation is shown the sprite's alpha is 0.
        for (int32_t s = 0; s < RButton::kSlots; ++s)
            if (button->getSprite()->getBitmap() == button->getImage(s))
                return s;
        return -1;
    }
    // The state the animation stands in once its walks are done.
    std::string settledState()
    {
        // Asking for the state moves time on by 300 ms. A test that also counts press time has to
        // add that to its sum.
        tick(300);
        return button->getAnim()->getStateName().getStr();
    }
    // The test images differ in name alone, not in size or colour, so a test tells them apart by
    // slot and not by pixels.
    std::string image(const char* name) { return drive.image(name, 4, 3, 0x112233); }

    controltest::TestDrive drive;
    PRBasic<RButton> button = new RButton;
};

TEST_F(ToolButton, ANormImageShowsInEveryPhaseAndDisabled)
{
    const std::string data = "{MODE: ALTERNATE}{NORM: {FILE: " + image("n.myp") + ", 7, 8}{OFFSET: 2, 3}}";
    button->init(MCString(data.c_str()));
    EXPECT_EQ(button->getMode(), RButton::kAlternate);
    EXPECT_EQ(shownSlot(), 0);
    // The two numbers after the file name become the sprite's offset. The OFFSET block goes to the
    // handle with its signs turned: 2, 3 gives (-2, -3).
    EXPECT_EQ(button->getSprite()->getOffset(), MSPoint(7, 8));
    EXPECT_EQ(button->getSprite()->getHandle(), MSPoint(-2, -3));
    EXPECT_EQ(button->getSprite()->getAlpha(), 255);
    send(kMsgMouseEnter);
    // The phase adds 1 for pressed and 2 for hover. Entering gives 2, the press makes it 3, and
    // leaving takes the 2 away, so 1 remains because an ALTERNATE press stays down.
    EXPECT_EQ(button->getPhase(), 2);
    EXPECT_EQ(shownSlot(), 0);
    send(kMsgLButtonDown);
    EXPECT_EQ(button->getPhase(), 3);
    EXPECT_EQ(shownSlot(), 0);
    send(kMsgMouseLeave);
    EXPECT_EQ(button->getPhase(), 1);
    EXPECT_EQ(shownSlot(), 0);
    button->setEnable(false);
    EXPECT_EQ(shownSlot(), 0);
    EXPECT_EQ(button->getSprite()->getHandle(), MSPoint(-2, -3));
    // Starting from -1 shows that the 0 was written by the disabled button and was not just left
    // over.
    int32_t result = -1;
    button->getProducer().sendCallback(result, kMsgClickQuery, nullptr);
    EXPECT_EQ(result, 0);
}

TEST_F(ToolButton, SlotBlocksKeepTheirDataOrderNormHiPressedActiveHover)
{
    // The slots are NORM 0, NORMHI 1, ACTIVE 2, ACTIVEHI 3 and DISABLE 4. The unknown block is
    // passed over, and the missing file leaves slot 3 empty without spoiling the other slots.
    const std::string data = "{NORM: {FILE: " + image("n.myp") + ", 0, 0}}{NORMHI: {FILE: " + image("nh.myp")
                             + ", 0, 0}}{ACTIVE: {FILE: " + image("a.myp") + ", 0, 0}}{DISABLE: {FILE: "
                             + image("d.myp") + ", 0, 0}}{UNKNOWN: x}{ACTIVEHI: {FILE: missing.myp, 0, 0}}";
    button->init(MCString(data.c_str()));
    button->setMode(RButton::kManual);
    button->setPressed(true);
    EXPECT_EQ(shownSlot(), 1) << "pressed shows NORMHI";
    button->setPressed(false);
    send(kMsgMouseEnter);
    EXPECT_EQ(shownSlot(), 2) << "hover shows ACTIVE";
    button->setPressed(true);
    EXPECT_EQ(button->getPhase(), 3);
    // Pressed and hovering wants slot 3. The fallback goes to the pressed look in slot 1, not to
    // the hover look in slot 2.
    EXPECT_EQ(shownSlot(), 1) << "a missing ACTIVEHI falls back to slot 1";
    button->setEnable(false);
    EXPECT_EQ(shownSlot(), 4);
    button->setEnable(true);
    EXPECT_EQ(shownSlot(), 1);
    // Freeing the image on show makes the button choose again at once, without a time step.
    button->freeImage(1);
    EXPECT_EQ(shownSlot(), 0) << "then to 0";
}

TEST_F(ToolButton, AnAnimationWithOnlyNormPlaysItInEveryPhase)
{
    const std::string data = "{ANIMATION: " + drive.animation("b.ani", {"Norm"}) + ", 5, 6}";
    button->init(MCString(data.c_str()));
    ASSERT_TRUE(button->isAnimShown());
    EXPECT_EQ(button->getAnim()->getOffset(), MSPoint(5, 6));
    // Sprite and animation exist side by side. The one that is not shown gets alpha 0, so a test
    // has to check both.
    EXPECT_EQ(button->getSprite()->getAlpha(), 0);
    EXPECT_EQ(button->getAnim()->getAlpha(), 255);
    EXPECT_STREQ(settledState().c_str(), "Norm");
    send(kMsgMouseEnter);
    send(kMsgLButtonDown);
    tick(10);
    EXPECT_STREQ(settledState().c_str(), "Norm");
    button->setEnable(false);
    tick(10);
    EXPECT_STREQ(settledState().c_str(), "Norm");
}

TEST_F(ToolButton, AnimationStatesComeBeforeImagesAndImagesFillTheRest)
{
    // The choice is made anew for each phase: the animation if it has the state for it, otherwise
    // the image. Here Norm comes from the image and Active from the animation.
    const std::string data = "{ANIMATION: " + drive.animation("b.ani", {"Active"}) + ", 0, 0}{NORM: {FILE: "
                             + image("n.myp") + ", 0, 0}}";
    button->init(MCString(data.c_str()));
    EXPECT_FALSE(button->isAnimShown()) << "no Norm state: the image";
    EXPECT_EQ(shownSlot(), 0);
    EXPECT_EQ(button->getAnim()->getAlpha(), 0);
    button->setPressed(true);
    EXPECT_TRUE(button->isAnimShown());
    EXPECT_EQ(button->getSprite()->getAlpha(), 0);
    EXPECT_STREQ(settledState().c_str(), "Active");
    button->setPressed(false);
    EXPECT_FALSE(button->isAnimShown());
    EXPECT_EQ(button->getSprite()->getAlpha(), 255);
}

TEST_F(ToolButton, ModesAlternateManualAndMomentary)
{
    struct Case {
        const char* mode;
        const char* phases;  // the phase after each of three presses
    };
    // ALTERNATE toggles with each press, MANUAL ignores the mouse, and any other word gives the
    // momentary mode. No time passes between the presses, so a momentary button is still down at
    // each of them, which gives 111.
    const Case cases[] = {{"ALTERNATE", "101"}, {"MANUAL", "000"}, {"NORM", "111"}, {"anything", "111"}};
    for (const Case& c : cases) {
        button = new RButton;
        button->init(MCString((std::string("{MODE: ") + c.mode + "}").c_str()));
        std::string phases;
        for (int i = 0; i < 3; ++i) {
            send(kMsgLButtonDown);
            phases += char('0' + button->getPhase());
        }
        EXPECT_EQ(phases, c.phases) << c.mode;
    }

    // A button without init is momentary too.
    button = new RButton;
    send(kMsgLButtonDown);
    tick(500);
    EXPECT_TRUE(button->isPressed()) << "exactly 500 ms";
    tick(1);
    EXPECT_FALSE(button->isPressed()) << "springs back after more than 500 ms";
    send(kMsgMouseEnter);
    send(kMsgLButtonDown);
    // Springing back takes away the pressed part alone: 3 becomes 2, since the pointer is still
    // over the button.
    EXPECT_EQ(button->getPhase(), 3);
    tick(501);
    EXPECT_EQ(button->getPhase(), 2);
}

TEST_F(ToolButton, DisablingAPressedButtonShowsDisabledAndEnablingShowsPressed)
{
    // MANUAL matters here. Two calls of settledState take 600 ms before isPressed is checked, and
    // a momentary press would be over after 500.
    const std::string data = "{MODE: MANUAL}{ANIMATION: " + drive.animation("b.ani", {"Norm", "Active", "Disabled"})
                             + ", 0, 0}";
    button->init(MCString(data.c_str()));
    button->setPressed(true);
    EXPECT_STREQ(settledState().c_str(), "Active");
    button->setEnable(false);
    EXPECT_STREQ(settledState().c_str(), "Disabled");
    EXPECT_TRUE(button->isPressed());
    button->setEnable(true);
    EXPECT_STREQ(settledState().c_str(), "Active");
}

} // namespace
