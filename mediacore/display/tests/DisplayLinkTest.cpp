// The display link: the root requests it answers (close, size, redraw,
// screenshot), the input it passes down its chain, and the frames it draws
// as the display's frame owner.
#include "FrameTestSupport.h"

#include <mediacore/BehaviourDisplayLink.h>
#include <mediacore/RDisplayLayer.h>
#include <mediacore/RootMessages.h>

#include <platform/CWnd.h>
#include <platform/MessageQueue.h>
#include <platform/Messages.h>

#include <gtest/gtest.h>

namespace {

// The messages the calling thread's queue holds, taken out.
std::vector<UINT> takeQueued()
{
    // PeekMessage returns nonzero for WM_QUIT as well, unlike GetMessage, so the loop also
    // collects a quit request and stops only when the queue is empty.
    std::vector<UINT> out;
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        out.push_back(msg.message);
    return out;
}

// Joins a 640 x 480 test display and a root layer through one link. Requests enter at the root's
// producer, frames and input at the display's producer.
class DisplayLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests compare the queue's whole content, so anything an earlier test left behind has
        // to go first.
        takeQueued();
        display = new TestDisplay;
        root = new RMultiLayer;
        link = new BehaviourDisplayLink;
        link->setBehaviourObject(&root->getProducer(), root);
        link->setBehaviourObject2(&display->producer, display);
    }
    void TearDown() override
    {
        // The root is unlinked while root and link are both still alive. The display stays linked
        // until the members are destroyed, link first.
        link->setBehaviourObject(nullptr, nullptr);
        takeQueued();
    }

    PRBasic<TestDisplay> display;
    PRBasic<RMultiLayer> root;
    PRBasic<BehaviourDisplayLink> link;
};

TEST_F(DisplayLinkTest, CloseRequestPostsEitherCloseOrQuit)
{
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "Spiel", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                nullptr));
    PRBasic<int_MyWin> myWin(new int_MyWin(&window));
    // Creating the window may queue messages of its own, which would spoil the exact comparison
    // below.
    takeQueued();

    // Without a window object the request quits.
    EXPECT_TRUE(createMessageShutdown(root, false));
    EXPECT_EQ(takeQueued(), std::vector<UINT>{WM_QUIT});

    // With a window object linked, the flag decides: false posts WM_CLOSE, true still posts
    // WM_QUIT.
    link->setBehaviourObject3(&myWin->producer, myWin);
    EXPECT_TRUE(createMessageShutdown(root, false));
    EXPECT_EQ(takeQueued(), std::vector<UINT>{WM_CLOSE});
    EXPECT_TRUE(createMessageShutdown(root, true));
    EXPECT_EQ(takeQueued(), std::vector<UINT>{WM_QUIT});
    // The window object holds a pointer to the local window, so the link lets go of it before the
    // window is destroyed.
    link->setBehaviourObject3(nullptr, nullptr);
    window.DestroyWindow();
}

TEST_F(DisplayLinkTest, SizeRedrawAndScreenshotRequests)
{
    MSPoint size;
    EXPECT_TRUE(createMessageGetSize(root, &size));
    // 640 x 480 is the default size of TestDisplay, which shows that the answer comes from the
    // linked display.
    EXPECT_EQ(size, MSPoint(640, 480));

    EXPECT_TRUE(createMessageRedrawDisplay(root));
    // An ASSERT, because the next line indexes the first entry and must not run on an empty list.
    ASSERT_EQ(display->presented.size(), 1u);
    EXPECT_EQ(display->presented[0].kind, Presented::Whole);

    PRBasic<RBitmap> shot;
    EXPECT_TRUE(createMessageScreenshot(root, &shot));
    ASSERT_TRUE(shot);
    // The screenshot has the display's own format, 6, and its full size.
    EXPECT_EQ(shot->getFormat().stdGfxFormat, 6);
    EXPECT_EQ(shot->getBitmapSize(), MSPoint(640, 480));
    // The update request is left to others.
    EXPECT_FALSE(createMessageUpdateDisplay(root));
}

TEST_F(DisplayLinkTest, FramesArePresentedByTheirRegionAndFramedByChainNotices)
{
    Listener chain(link->getOwnProducer(), 0);
    // Thirty rectangles, 10 wide with gaps of 10. The last, i = 29, spans x 580 to 590, so the
    // bounding rectangle is (0, 0, 590, 10). The frame is presented as that one rectangle, not as
    // a region of thirty.
    for (int i = 0; i < 30; ++i)
        root->addOddDirty(MSRect(20 * i, 0, 20 * i + 10, 10));
    display->update();
    ASSERT_EQ(display->presented.size(), 1u);
    EXPECT_EQ(display->presented[0].kind, Presented::Rect);
    EXPECT_EQ(display->presented[0].rect, MSRect(0, 0, 590, 10));
    // The listener sits on the link's own producer and sees one begin and one end for the single
    // update.
    EXPECT_EQ(chain.ids, (std::vector<uint32_t>{kMsgFrameBegins, kMsgFrameEnds}));

    // A pending count of 2 makes the next two updates present the whole display, each using up
    // one. The third presents by region again, although the test has added no new dirty area.
    display->setPendingRedraw(2);
    for (int i = 0; i < 3; ++i)
        display->update();
    // One frame from above plus three from the loop.
    ASSERT_EQ(display->presented.size(), 4u);
    EXPECT_EQ(display->presented[1].kind, Presented::Whole);
    EXPECT_EQ(display->presented[2].kind, Presented::Whole);
    EXPECT_EQ(display->presented[3].kind, Presented::Region);
    EXPECT_EQ(display->getPendingRedraw(), 0);
}

TEST_F(DisplayLinkTest, InputAndTimeGoDownTheChain)
{
    // With its default `handles` of 0 this listener answers id 0 as handled and the other ids as
    // unhandled. Both kinds are logged, so the answer doesn't affect the check.
    Listener chain(link->getOwnProducer(), 0);
    int32_t result = 0;
    for (uint32_t id : {0u, 7u, 0x01000000u, 0x01000003u, 0x03000002u, kMsgTime, 0x05000000u})
        display->producer.sendCallback(result, id, nullptr);
    // The last id sent, 0x05000000, is absent: the link passes on selected ids, not everything the
    // display sends.
    EXPECT_EQ(chain.ids, (std::vector<uint32_t>{0u, 7u, 0x01000000u, 0x01000003u, 0x03000002u, kMsgTime}));
}

TEST(DisplayFrameOwner, WithALinkTheRootDisplayLayerDoesNotDraw)
{
    PRBasic<TestDisplay> display(new TestDisplay);
    // This root is a display layer that can draw frames for the display by itself, so the
    // fixture's plain RMultiLayer would not do here.
    PRBasic<RDisplayLayer> root(new RDisplayLayer(display));
    Listener postProcess(root->getProducer(), 0);
    root->addOddDirty(MSRect(0, 0, 10, 10));
    {
        // The inner scope bounds the link's life, so the same display and root can be tried with
        // and without it.
        PRBasic<BehaviourDisplayLink> link(new BehaviourDisplayLink);
        link->setBehaviourObject(&root->getProducer(), root);
        link->setBehaviourObject2(&display->producer, display);
        display->update();
        ASSERT_EQ(display->presented.size(), 1u);
        EXPECT_EQ(display->presented[0].rect, MSRect(0, 0, 10, 10));
        // The layer's own frame would have sent its post-process notice.
        EXPECT_TRUE(postProcess.ids.empty());
        // Both links are dropped explicitly, which hands frame drawing back to the layer before
        // the second update.
        link->setBehaviourObject(nullptr, nullptr);
        link->setBehaviourObject2(nullptr, nullptr);
    }
    // Without the link the layer draws.
    root->addOddDirty(MSRect(0, 0, 10, 10));
    display->update();
    EXPECT_EQ(display->presented.size(), 2u);
    // Exactly one notice over both updates: the first frame, drawn by the link, added none.
    EXPECT_EQ(postProcess.ids, std::vector<uint32_t>{0x40100802u});
}

}  // namespace
