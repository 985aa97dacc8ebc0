// The root display layer's frames: what is drawn and how it is presented
// (a list, one rectangle or the whole frame), scrolling, the pending full
// redraws, the empty frame's sleep and who owns the frame requests.
#include "FrameTestSupport.h"
#include "LayerTestSupport.h"

#include <mediacore/DisplayNotify.h>
#include <mediacore/RDisplayLayer.h>

#include <mediacore/RDisplayDDraw.h>

#include <platform/Clock.h>
#include <platform/VirtualScreen.h>
#include <platform/Window.h>

#include <testsupport/MessagePump.h>

#include <cstring>
#include <random>

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kMsgPostProcess = 0x40100802;

class DisplayLayerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::enableManualClock(1000); }
    void TearDown() override { platform::disableManualClock(); }

    // A layer over the display, drawn once so that later frames see changes
    // only.
    void make(uint16_t format = 6)
    {
        display = new TestDisplay(format);
        root = new RDisplayLayer(display);
        display->redraw();
        display->presented.clear();
    }
    // The rectangles the last post-process notice reported.
    MSRect lastPostProcessRect(const Listener& listener) const
    {
        for (size_t i = listener.ids.size(); i-- > 0;)
            if (listener.ids[i] == kMsgPostProcess)
                return static_cast<DisplayPostProcessNotify*>(static_cast<RBasic*>(listener.params[i]))->rect;
        return MSRect();
    }

    PRBasic<TestDisplay> display;
    PRBasic<RDisplayLayer> root;
};

TEST_F(DisplayLayerTest, PresentationFormFollowsRectangleCountAndFill)
{
    struct Case {
        int count;     // rectangles of 10x10 in a row
        int step;      // distance between their left edges
        Presented::Kind kind;
    };
    // 29 rectangles at a fill of about 0.5 go as a list, 30 as one rectangle;
    // two rectangles filling 0.67 as a list, 0.91 as one rectangle.
    constexpr Case kCases[] = {
        {29, 20, Presented::Region}, {30, 20, Presented::Rect}, {2, 20, Presented::Region},
        {2, 12, Presented::Rect},    {1, 20, Presented::Rect},
    };
    for (const Case& c : kCases) {
        make();
        for (int i = 0; i < c.count; ++i)
            root->addOddDirty(MSRect(c.step * i, 0, c.step * i + 10, 10));
        display->update();
        ASSERT_EQ(display->presented.size(), 1u) << c.count << " step " << c.step;
        const Presented& p = display->presented[0];
        EXPECT_EQ(p.kind, c.kind) << c.count << " step " << c.step;
        EXPECT_EQ(p.rect, MSRect(0, 0, c.step * (c.count - 1) + 10, 10)) << c.count << " step " << c.step;
        if (c.kind == Presented::Region) {
            EXPECT_EQ(p.rects, c.count);
        }
    }
}

TEST_F(DisplayLayerTest, WholeRectModePresentsTheBoundingRectangle)
{
    make();
    root->setWholeRectMode(true);
    root->addOddDirty(MSRect(0, 0, 10, 10));
    root->addOddDirty(MSRect(100, 0, 110, 10));
    display->update();
    ASSERT_EQ(display->presented.size(), 1u);
    EXPECT_EQ(display->presented[0].kind, Presented::Rect);
    EXPECT_EQ(display->presented[0].rect, MSRect(0, 0, 110, 10));
}

TEST_F(DisplayLayerTest, EmptyFrameSleepsTenMilliseconds)
{
    make();
    const DWORD before = GetTickCount();
    display->update();
    EXPECT_EQ(GetTickCount() - before, RDisplayLayer::kEmptyFrameSleep);
    ASSERT_EQ(display->presented.size(), 1u);
    EXPECT_EQ(display->presented[0].kind, Presented::Region);
    EXPECT_EQ(display->presented[0].rects, 0);

    // A frame that drew something does not sleep.
    root->addOddDirty(MSRect(0, 0, 10, 10));
    const DWORD drawn = GetTickCount();
    display->update();
    EXPECT_EQ(GetTickCount(), drawn);
}

TEST_F(DisplayLayerTest, ScrollShiftsTheFrameAndPresentsItWhole)
{
    make();
    PRBasic<RImageSprite> sprite(new RImageSprite);
    sprite->setBitmap(solidBitmap(640, 480, 0x1234));
    root->addLayer(sprite);
    display->redraw();
    setWord(*display->frame, 20, 5, 0xBEEF);
    display->presented.clear();
    Listener post(root->getProducer(), 0);

    root->setScrollPosition(MSPoint(8, 0));
    display->update();
    ASSERT_EQ(display->presented.size(), 1u);
    EXPECT_EQ(display->presented[0].kind, Presented::Whole);
    // Only the uncovered strip at the right edge was drawn; the rest moved.
    EXPECT_EQ(lastPostProcessRect(post), MSRect(632, 0, 640, 480));
    EXPECT_EQ(word(*display->frame, 12, 5), 0xBEEF);
    EXPECT_EQ(word(*display->frame, 20, 5), 0x1234);
}

TEST_F(DisplayLayerTest, ScrollOnAFrameTheShiftCannotMoveIsDrawnWhole)
{
    make(5);
    ASSERT_NE(display->frame->getFormat().stdGfxFormat, 6);
    Listener post(root->getProducer(), 0);
    root->setScrollPosition(MSPoint(0, -4));
    display->update();
    ASSERT_EQ(display->presented.size(), 1u);
    EXPECT_EQ(display->presented[0].kind, Presented::Whole);
    EXPECT_EQ(lastPostProcessRect(post), MSRect(0, 0, 640, 480));
}

TEST_F(DisplayLayerTest, PendingCounterTurnsFrameRequestsIntoFullRedraws)
{
    make();
    Listener redraws(display->producer, -20);
    display->setPendingRedraw(3);
    for (int i = 0; i < 4; ++i)
        display->update();
    EXPECT_EQ(display->getPendingRedraw(), 0);
    ASSERT_EQ(display->presented.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(display->presented[i].kind, Presented::Whole) << i;
    EXPECT_EQ(display->presented[3].kind, Presented::Region);
    EXPECT_EQ(std::count(redraws.ids.begin(), redraws.ids.end(), kMsgDisplayRedraw), 3);
}

TEST_F(DisplayLayerTest, NoFrameBitmapKeepsTheChangesForTheNextFrame)
{
    make();
    display->available = false;
    root->addOddDirty(MSRect(0, 0, 10, 10));
    display->update();
    EXPECT_TRUE(display->presented.empty());
    display->available = true;
    display->update();
    ASSERT_EQ(display->presented.size(), 1u);
    EXPECT_EQ(display->presented[0].rect, MSRect(0, 0, 10, 10));
}

TEST_F(DisplayLayerTest, AnEarlierHandlerOwnsTheFrameRequests)
{
    make();
    // As the display link does: its callback comes first and answers.
    Listener owner(display->producer, -10, kMsgDisplayDraw);
    root->addOddDirty(MSRect(0, 0, 10, 10));
    display->update();
    EXPECT_TRUE(display->presented.empty());
    owner.callback->remove();
    display->update();
    EXPECT_EQ(display->presented.size(), 1u);
}

// The region is kept from frame to frame: each frame starts empty.
TEST_F(DisplayLayerTest, EachFrameCollectsOnlyItsOwnChanges)
{
    make();
    root->addOddDirty(MSRect(0, 0, 10, 10));
    display->update();
    root->addOddDirty(MSRect(100, 0, 110, 10));
    display->update();
    display->update();
    ASSERT_EQ(display->presented.size(), 3u);
    EXPECT_EQ(display->presented[1].kind, Presented::Rect);
    EXPECT_EQ(display->presented[1].rect, MSRect(100, 0, 110, 10));
    EXPECT_EQ(display->presented[2].kind, Presented::Region);
    EXPECT_EQ(display->presented[2].rects, 0);
}

// A frame drawn while another is drawn (here from the post-process notice,
// before the outer frame's changes are forgotten) collects into a region of
// its own: each presents what it collected.
TEST_F(DisplayLayerTest, AFrameDrawnDuringAFrameKeepsItsOwnRegion)
{
    class Nester : public RBasic, public Linkable {
    public:
        Nester(RDisplay& display, RDisplayLayer& root) : display(display), root(root)
        {
            callback = RMemberCallback<Nester>::create(this, &Nester::cb, nullptr, 0, 0, -1);
            root.getProducer().addCallback(callback);
        }
        ~Nester() override { removeAllLinks(); }
        bool cb(int32_t&, uint32_t id, RBasic*, void*)
        {
            if (id == kMsgPostProcess && !nested) {
                nested = true;
                root.addOddDirty(MSRect(100, 0, 110, 10));
                display.update();
            }
            return false;
        }

    private:
        RDisplay& display;
        RDisplayLayer& root;
        PRBasic<RCallback> callback;
        bool nested = false;
    };
    make();
    PRBasic<Nester> nester(new Nester(*display, *root));
    root->addOddDirty(MSRect(0, 0, 10, 10));
    root->addOddDirty(MSRect(0, 20, 10, 30));
    display->update();
    ASSERT_EQ(display->presented.size(), 2u);
    EXPECT_EQ(display->presented[0].rect, MSRect(0, 0, 110, 30));
    EXPECT_EQ(display->presented[0].rects, 3);
    EXPECT_EQ(display->presented[1].rect, MSRect(0, 0, 10, 30));
    EXPECT_EQ(display->presented[1].rects, 2);
}

// Sprites that added their rectangle to the frame's region draw it whole,
// without looking for its pieces. Overlapping soft, faded, zoomed and
// copy-only sprites over a background, moving every frame while the layer
// scrolls and switches the whole-rectangle mode: every frame shows what a
// full redraw of the tree shows.
// The post-process notice of each frame tells that frame's area, frame and
// region, whether a listener kept the last frame's notice or not; a kept
// notice stays as it was.
TEST_F(DisplayLayerTest, PostProcessNoticeTellsEachFrameWhetherKeptOrNot)
{
    struct Seen {
        MSRect rect;
        RBitmap* bitmap;
        LONG rects;
    };
    // Reads each notice without keeping it.
    class Reader : public RBasic, public Linkable {
    public:
        explicit Reader(CBProducer& producer)
        {
            callback = RMemberCallback<Reader>::create(this, &Reader::cb, nullptr, 0, 0, -1);
            producer.addCallback(callback);
        }
        ~Reader() override { removeAllLinks(); }
        bool cb(int32_t&, uint32_t id, RBasic* param, void*)
        {
            if (id == kMsgPostProcess) {
                const auto* done = static_cast<DisplayPostProcessNotify*>(param);
                seen.push_back({done->rect, done->bitmap, done->region->getSize()});
            }
            return false;
        }
        std::vector<Seen> seen;

    private:
        PRBasic<RCallback> callback;
    };
    make();
    PRBasic<Reader> reader(new Reader(root->getProducer()));
    auto keeper = std::make_unique<Listener>(root->getProducer(), 0);
    const MSRect areas[] = {MSRect(0, 0, 10, 10), MSRect(20, 0, 40, 10), MSRect(0, 30, 5, 35),
                            MSRect(50, 50, 60, 70)};
    for (size_t frame = 0; frame < std::size(areas); ++frame) {
        // The keeper listens to the first two frames only.
        if (frame == 2)
            keeper.reset();
        root->addOddDirty(areas[frame]);
        display->update();
        ASSERT_EQ(reader->seen.size(), frame + 1);
        EXPECT_EQ(reader->seen[frame].rect, areas[frame]) << frame;
        EXPECT_EQ(reader->seen[frame].bitmap, static_cast<RBitmap*>(display->frame)) << frame;
        EXPECT_EQ(reader->seen[frame].rects, 1) << frame;
        if (keeper) {
            EXPECT_EQ(lastPostProcessRect(*keeper), areas[frame]) << frame;
        }
        if (frame == 1) {
            ASSERT_EQ(keeper->params.size(), 2u);
            EXPECT_NE(keeper->params[0], keeper->params[1]);
            EXPECT_EQ(static_cast<DisplayPostProcessNotify*>(static_cast<RBasic*>(keeper->params[0]))->rect, areas[0]);
        }
    }
}

TEST_F(DisplayLayerTest, SpritesDrawnWholeInTheirAddedRectangleEqualFullRedraws)
{
    constexpr int32_t kW = 160;
    constexpr int32_t kH = 120;
    std::mt19937 rng(52);
    display = new TestDisplay(6, kW, kH);
    root = new RDisplayLayer(display);
    PRBasic<RBitmap> scenery(makeBitmap(6, kW + 40, kH + 40).release());
    randomize(*scenery, rng);
    PRBasic<RImageSprite> background(new RImageSprite);
    background->setBitmap(scenery);
    // Reaching past every scroll position, as nothing draws where no layer
    // is.
    background->setOffset(MSPoint(-20, -20));
    background->setPriority(-100);
    root->addLayer(background);
    const std::vector<PRBasic<RLayer>> moving = addMixedLayers(*root, 24, kW, kH, rng);
    display->redraw();
    std::uniform_int_distribution<int32_t> scroll(-3, 3);
    for (int f = 0; f < 16; ++f) {
        nudge(moving, rng);
        if (f % 5 == 3)
            root->setScrollPosition(MSPoint(f % 2 == 0 ? 0 : scroll(rng) + 4, f % 3 == 0 ? 0 : scroll(rng)));
        root->setWholeRectMode(f >= 8 && f < 11);
        display->update();
        const MSPoint at = root->getScrollPosition();
        PRBasic<RBitmap> full(makeBitmap(6, kW, kH).release());
        root->renderToBitmap(MSRect(at.x, at.y, at.x + kW, at.y + kH), full, MSPoint(0, 0), false);
        int wrong = 0;
        for (int32_t py = 0; py < kH; ++py)
            for (int32_t px = 0; px < kW; ++px)
                wrong += word(*display->frame, px, py) != word(*full, px, py);
        EXPECT_EQ(wrong, 0) << "frame " << f;
    }
}

TEST_F(DisplayLayerTest, DisplayEventsReachTheRootsProducer)
{
    make();
    Listener events(root->getProducer(), 0);
    display->time(77, 77);
    int32_t result = 0;
    for (uint32_t id : {0x40100900u, 0x01000003u, 0x03000003u, 0x03000004u, 0x03000005u})
        display->producer.sendCallback(result, id, nullptr);
    EXPECT_EQ(events.ids, (std::vector<uint32_t>{kMsgTime, 0x40100900u, 0x01000003u, 0x03000003u, 0x03000004u}));
    EXPECT_EQ(static_cast<TimeNotify*>(static_cast<RBasic*>(events.params[0]))->time1, 77);
}

// On the headless DirectDraw display: frames reach the window's screen
// image, and the display's switch keeps empty frames from sleeping.
TEST(DisplayLayerOnDirectDraw, FramesReachTheScreenImageAndTheNoSleepSwitchHolds)
{
    platform::setHeadlessModes(platform::HeadlessModes{});
    platform::enableManualClock(0);
    GameWindow window;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "Spiel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 160, 120,
                                nullptr, nullptr));
    SetForegroundWindow(window.GetSafeHwnd());
    PRBasic<int_MyWin> myWin(new int_MyWin(&window));
    myWin->enableImmediate(true);
    window.translator = myWin;
    {
        PRBasic<RDisplayDDraw> display(new RDisplayDDraw());
        display->setAutosize(false);
        display->setBaseSize(MSPoint(160, 120));
        display->setWindow(myWin);
        dispatchQueuedMessages();
        PRBasic<RDisplayLayer> root(new RDisplayLayer(display));
        display->setPendingRedraw(0);
        display->update();

        PRBasic<RImageSprite> sprite(new RImageSprite);
        sprite->setBitmap(solidBitmap(20, 10, 0xF800));
        sprite->setOffset(MSPoint(30, 40));
        root->addLayer(sprite);
        platform::clearRecordedPresentations();
        display->update();
        platform::ScreenImage image;
        ASSERT_TRUE(platform::readScreenImage(window.GetSafeHwnd(), image));
        uint16_t pixel = 0;
        std::memcpy(&pixel, image.pixels.data() + 40 * image.pitch + 30 * 2, 2);
        EXPECT_EQ(pixel, 0xF800);
        const auto presented = platform::recordedPresentations();
        ASSERT_EQ(presented.size(), 1u);
        ASSERT_EQ(presented[0].rects.size(), 1u);
        EXPECT_EQ(MSRect(presented[0].rects[0]), MSRect(30, 40, 50, 50));

        const DWORD before = GetTickCount();
        display->setNoSleep(true);
        display->update();
        EXPECT_EQ(GetTickCount(), before);
        display->setNoSleep(false);
        display->update();
        EXPECT_EQ(GetTickCount(), before + RDisplayLayer::kEmptyFrameSleep);
    }
    window.translator = nullptr;
    window.DestroyWindow();
    dispatchQueuedMessages();
    platform::disableManualClock();
}

}  // namespace
