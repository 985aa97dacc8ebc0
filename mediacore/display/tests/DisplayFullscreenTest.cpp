// Full screen through the root messages and the toggle key: the switch runs
// through the window's registered message on the window's thread, the
// display tells of it, and linking the window takes away its sizing styles.
#include "FrameTestSupport.h"

#include <mediacore/BehaviourDisplayFullscreen.h>
#include <mediacore/BehaviourDisplaySizeable.h>
#include <mediacore/RMultiLayer.h>
#include <mediacore/RootMessages.h>

#include <platform/CWnd.h>
#include <platform/VirtualScreen.h>
#include <platform/Window.h>

#include <testsupport/MessagePump.h>

#include <gtest/gtest.h>

namespace {

class DisplayFullscreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Default modes, so that settings made by an earlier test do not carry over.
        platform::setHeadlessModes(platform::HeadlessModes{});
        ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "Spiel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                                    480, nullptr, nullptr));
        myWin = new int_MyWin(&window);
        myWin->enableImmediate(true);
        window.translator = myWin;
        display = new RDisplayDDraw();
        // With autosizing off the display keeps the base size given next.
        display->setAutosize(false);
        display->setBaseSize(MSPoint(640, 480));
        display->setWindow(myWin);
        dispatchQueuedMessages();
        root = new RMultiLayer;
        full = new BehaviourDisplayFullscreen;
        // The behaviour needs three links: the root for the root messages, the display it switches
        // and the window whose thread carries out the switch.
        full->setBehaviourObject(&root->getProducer(), root);
        full->setBehaviourObject2(&display->producer, display);
        full->setBehaviourObject3(&myWin->producer, myWin);
    }
    // The order matters: the behaviour lets go first, then the display goes while its window still
    // exists. The translator is cleared before DestroyWindow, whose messages would otherwise still
    // be passed to myWin. The last dispatch empties the queue for the next test.
    void TearDown() override
    {
        full->setBehaviourObject(nullptr, nullptr);
        display = nullptr;
        window.translator = nullptr;
        window.DestroyWindow();
        dispatchQueuedMessages();
    }

    GameWindow window;
    PRBasic<int_MyWin> myWin;
    PRBasic<RDisplayDDraw> display;
    PRBasic<RMultiLayer> root;
    PRBasic<BehaviourDisplayFullscreen> full;
};

TEST_F(DisplayFullscreenTest, RootMessagesAndTheKeySwitchFullScreen)
{
    // WS_OVERLAPPEDWINDOW contains both styles, so their absence shows that linking removed them.
    EXPECT_EQ(GetWindowLongA(window.GetSafeHwnd(), GWL_STYLE) & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
    Listener switched(display->producer, -20);

    // Starts as true, so the false below must have been written by the message.
    bool on = true;
    EXPECT_TRUE(createMessageGetFullscreen(root, &on));
    EXPECT_FALSE(on);
    EXPECT_TRUE(createMessageSetFullscreen(root, true));
    // Nothing is dispatched in between: the switch is complete when the message call returns.
    EXPECT_TRUE(display->isFullscreen());
    EXPECT_TRUE(createMessageGetFullscreen(root, &on));
    EXPECT_TRUE(on);
    ASSERT_FALSE(switched.ids.empty());
    EXPECT_EQ(switched.ids.front(), kMsgDisplayFullscreen);
    EXPECT_TRUE(static_cast<DisplayXNotify*>(static_cast<RBasic*>(switched.params.front()))->fullscreen);
    // The switch is followed by a full redraw.
    EXPECT_NE(std::find(switched.ids.begin(), switched.ids.end(), kMsgDisplayRedraw), switched.ids.end());

    PRBasic<KeyNotify> key(new KeyNotify(nullptr, BehaviourDisplayFullscreen::kToggleKey, 0, 0, 0));
    int32_t result = 0;
    // The key toggles: sent while full screen is on, it switches back.
    EXPECT_TRUE(full->getOwnProducer().sendCallback(result, kMsgKeyDown, key));
    EXPECT_FALSE(display->isFullscreen());
}

TEST_F(DisplayFullscreenTest, SetSizeResizesTheDisplayAndTellsTheRoot)
{
    Listener notices(root->getProducer(), 10);
    full->setSize(MSPoint(320, 240));
    EXPECT_EQ(display->getW(), 320);
    // The same size again must stay silent, which is why exactly one notice is expected below.
    full->setSize(MSPoint(320, 240));
    ASSERT_EQ(notices.ids, std::vector<uint32_t>{kMsgDisplaySized});
    EXPECT_EQ(static_cast<DisplaySizeNotify*>(static_cast<RBasic*>(notices.params[0]))->newSize, MSPoint(320, 240));
}

}  // namespace
