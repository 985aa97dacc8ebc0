/*
 * Draws rings into the sprite bitmap of a ZnKringel group on a manual clock and checks pixels,
 * state and end events. A test shows or hides a ring, moves the clock on and sends the group a
 * time message, since drawing advances with those steps. End events wait in the global post queue
 * until deliverPosted runs, and EndListener then records them. The last test feeds the text form
 * of a ring to its parser alone, without group or clock.
 */
#include "bitmaps/tests/BitmapTestSupport.h"

#include <mediacore/DisplayNotify.h>
#include <mediacore/ZnKringel.h>

#include <corelib/Link.h>
#include <corelib/RCallback.h>
#include <corelib/RPostEvent.h>

#include <platform/Clock.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr DWORD kStart = 10000;

// The ids the end events of a ring group carried, in order.
struct EndListener : Linkable {
    // Each test declares its listener after the group, so the listener is destroyed first.
    explicit EndListener(ZnKringel& group)
    {
        group.getProducer().addCallback(RMemberCallback<EndListener>::create(this, &EndListener::cb));
    }
    bool cb(int32_t&, uint32_t id, RBasic* param, void*)
    {
        if (id == kMsgPlayEnded) {
            // The cast relies on the message id: an end event carries a PlayNotify. The sender is
            // kept as a plain pointer and is just compared, not used.
            const auto* play = static_cast<PlayNotify*>(param);
            ids.push_back(play->value1);
            senders.push_back(play->sender);
        }
        return false;
    }
    std::vector<int32_t> ids;
    std::vector<RBasic*> senders;
};

void deliverPosted()
{
    globalPostEvents.processAll();
}

// Counts by alpha alone, so a black ring would count as well while untouched surface does not.
int32_t opaquePixels(const RBitmap& b)
{
    int32_t count = 0;
    const MSPoint size = b.getBitmapSize();
    for (int32_t y = 0; y < size.y; ++y)
        for (int32_t x = 0; x < size.x; ++x)
            count += *bytesAt(b, x, y, kChannelAlpha) != 0;
    return count;
}

// The coordinates are those of the group's own bitmap, without the place of the sprite: (30, 50)
// here is (35, 55) in a frame when the group sits at (5, 5).
uint8_t alphaAt(const ZnKringel& group, int32_t x, int32_t y)
{
    return *bytesAt(*group.getSprite()->getBitmap(), x, y, kChannelAlpha);
}

void timeStep(ZnKringel& group)
{
    const auto now = static_cast<int32_t>(GetTickCount());
    PRBasic<TimeNotify> step(new TimeNotify(nullptr, now, now));
    int32_t result = 0;
    group.getProducer().sendCallback(result, kMsgTime, step);
}

void advanceAndStep(ZnKringel& group, DWORD ms)
{
    platform::advanceClock(ms);
    timeStep(group);
}

const Color32 kRed(255, 0, 0, 255);

class Kringel : public testing::Test {
protected:
    void SetUp() override { platform::enableManualClock(kStart); }
    // Events that a test left in the global queue are processed here, so they do not turn up in
    // the next test.
    void TearDown() override
    {
        deliverPosted();
        platform::disableManualClock();
    }
};

} // namespace

TEST_F(Kringel, RingIsDrawnOverItsDurationThenPostsItsEnd)
{
    PRBasic<ZnKringel> group(new ZnKringel(MSPoint(5, 5), MSPoint(60, 60), 0));
    EndListener listener(*group);
    // Centre (30, 30) with radii of 20 puts the rim through (50, 30) at angle 0, (30, 10) at 90
    // and (30, 50) at 270. The tests probe these points.
    group->showKringel(MSPoint(30, 30), MSPoint(20, 20), kRed, 0.0, 360.0, 7, 1000, 1, Color32(), MSPoint());
    EXPECT_TRUE(group->isPlaying());
    EXPECT_EQ(group->getSprite()->getOffset(), MSPoint(5, 5));

    // No time has passed yet, so this step must leave the surface empty.
    timeStep(*group);
    const RBitmap& surface = *group->getSprite()->getBitmap();
    EXPECT_EQ(opaquePixels(surface), 0);

    // Halfway: the upper half (angles 0 to 180, y up) is drawn, the lower not.
    advanceAndStep(*group, 500);
    EXPECT_NE(alphaAt(*group, 50, 30), 0);
    EXPECT_NE(alphaAt(*group, 30, 10), 0);
    EXPECT_EQ(alphaAt(*group, 30, 50), 0);
    const int32_t half = opaquePixels(surface);
    deliverPosted();
    EXPECT_TRUE(listener.ids.empty());

    advanceAndStep(*group, 500);
    EXPECT_FALSE(group->isPlaying());
    EXPECT_NE(alphaAt(*group, 30, 50), 0);
    EXPECT_EQ(alphaAt(*group, 30, 30), 0);
    // The full ring should have about twice the pixels of the half. The bound of one and a half
    // times leaves room for rounding and for the wide ends.
    EXPECT_GT(opaquePixels(surface), half + half / 2);
    // The colour word 5-5-5 of opaque red, and in a frame at the sprite's place.
    EXPECT_EQ(word(surface, 30, 50), 0x7C00);
    PRBasic<RBitmap> frame(makeBitmap(6, 80, 80).release());
    group->renderToBitmap(MSRect(0, 0, 80, 80), frame, MSPoint(), true);
    // The same red in a 5-6-5 frame. The bottom of the ring moves from (30, 50) to (35, 55) with
    // the group's offset, and the open centre goes to (35, 35).
    EXPECT_EQ(word(*frame, 35, 55), 0xF800);
    EXPECT_EQ(word(*frame, 35, 35), 0x0000);

    EXPECT_TRUE(listener.ids.empty()) << "the end is posted, not sent";
    deliverPosted();
    EXPECT_EQ(listener.ids, std::vector<int32_t>{7});
    EXPECT_EQ(listener.senders, std::vector<RBasic*>{static_cast<ZnKringel*>(group)});
    EXPECT_EQ(group->getShownCount(), 1);
}

TEST_F(Kringel, HideLastErasesInHalfTheDurationWithTheNewId)
{
    PRBasic<ZnKringel> group(new ZnKringel(MSPoint(), MSPoint(60, 60), 0));
    EndListener listener(*group);
    group->showKringel("30,30;20,10;#00FF00;0,360;400;3;", 1);
    advanceAndStep(*group, 400);
    const RBitmap& surface = *group->getSprite()->getBitmap();
    ASSERT_GT(opaquePixels(surface), 0);

    // Drawing took 400 ms, so erasing takes 200: after the first 100 some pixels must be left,
    // after the second none.
    group->hideLastKringel(42);
    EXPECT_TRUE(group->isPlaying());
    advanceAndStep(*group, 100);
    EXPECT_GT(opaquePixels(surface), 0);
    advanceAndStep(*group, 100);
    EXPECT_FALSE(group->isPlaying());
    EXPECT_EQ(opaquePixels(surface), 0);
    EXPECT_EQ(group->getShownCount(), 0);
    deliverPosted();
    // The ring reports twice, with its own id when it was complete and with the id given to the
    // hide call when it was gone.
    EXPECT_EQ(listener.ids, (std::vector<int32_t>{1, 42}));

    group->hideLastKringel(5);  // no ring: nothing
    EXPECT_FALSE(group->isPlaying());
}

TEST_F(Kringel, HideAllErasesNewestFirstOrClearsAtOnceWithoutEvents)
{
    for (bool atOnce : {false, true}) {
        PRBasic<ZnKringel> group(new ZnKringel(MSPoint(), MSPoint(80, 40), 0));
        group->showKringel("20,20;10,10;#0000FF;;;0;1", 1);
        group->showKringel("60,20;10,10;#0000FF;;;0;1", 2);
        // Showing the second ring has already completed the first, so one step finishes both.
        // Their right ends lie at x 30 and x 70.
        advanceAndStep(*group, 1);
        const RBitmap& surface = *group->getSprite()->getBitmap();
        ASSERT_NE(alphaAt(*group, 30, 20), 0);
        ASSERT_NE(alphaAt(*group, 70, 20), 0);
        deliverPosted();
        // Attached after the ends of the drawing have been delivered, so an event recorded here
        // could come from hiding alone.
        EndListener listener(*group);

        group->hideAllKringel(atOnce);
        if (!atOnce) {
            advanceAndStep(*group, 1);
            EXPECT_NE(alphaAt(*group, 30, 20), 0) << "the older ring is erased second";
            EXPECT_EQ(alphaAt(*group, 70, 20), 0);
            advanceAndStep(*group, 1);
        }
        EXPECT_FALSE(group->isPlaying());
        EXPECT_EQ(opaquePixels(surface), 0) << atOnce;
        EXPECT_EQ(group->getShownCount(), 0);
        deliverPosted();
        EXPECT_TRUE(listener.ids.empty());
    }
}

TEST_F(Kringel, NewRingCompletesTheRunningOneFirst)
{
    PRBasic<ZnKringel> group(new ZnKringel(MSPoint(), MSPoint(80, 40), 0));
    EndListener listener(*group);
    group->showKringel("20,20;10,10;#0000FF;;;5000", 1);
    advanceAndStep(*group, 10);
    group->showKringel("60,20;10,10;#0000FF;;;5000", 2);
    // After 10 of 5000 ms the first ring has covered less than one degree. Its lowest point at 270
    // degrees can be there only because the second call completed it.
    EXPECT_NE(alphaAt(*group, 20, 30), 0) << "the first ring is whole";
    deliverPosted();
    EXPECT_EQ(listener.ids, std::vector<int32_t>{1});
    EXPECT_TRUE(group->isPlaying());
}

TEST_F(Kringel, FlagFourLeavesTheTimeStepsToTheHost)
{
    PRBasic<ZnKringel> group(new ZnKringel(MSPoint(), MSPoint(60, 60), kKringelNoTimeCallback));
    group->showKringel("30,30;20,20;#FF0000;;;100", 3);
    // The time message arrives after the 100 ms are over and still draws nothing. The direct call
    // to time() below then finishes the whole ring in one go.
    advanceAndStep(*group, 200);
    EXPECT_TRUE(group->isPlaying());
    EXPECT_EQ(opaquePixels(*group->getSprite()->getBitmap()), 0);
    const auto now = static_cast<int32_t>(GetTickCount());
    group->time(now, now);
    EXPECT_FALSE(group->isPlaying());
    EXPECT_GT(opaquePixels(*group->getSprite()->getBitmap()), 0);
}

TEST_F(Kringel, SecondColourDrawsAShadowAtTheOffset)
{
    PRBasic<ZnKringel> group(new ZnKringel(MSPoint(), MSPoint(60, 60), 0));
    group->showKringel("30,30;20,20;#FF0000;;;0;1;#0000FF,255;0,5", 1);
    advanceAndStep(*group, 1);
    const RBitmap& surface = *group->getSprite()->getBitmap();
    // The surface is 5-5-5, so red is 0x7C00 and blue 0x001F. The lowest point of the ring is at y
    // 50, and the offset 0,5 puts that of the shadow at 55.
    EXPECT_EQ(word(surface, 30, 50), 0x7C00);  // the ring in red
    EXPECT_EQ(word(surface, 30, 55), 0x001F);  // its shadow 5 pixels lower in blue

    PRBasic<ZnKringel> plain(new ZnKringel(MSPoint(), MSPoint(60, 60), 0));
    // Here alpha is the fourth pair of hex digits, where the text above gave it as a decimal
    // number after a comma.
    plain->showKringel("30,30;20,20;#FF0000;;;0;1;#0000FF00;0,5", 1);
    advanceAndStep(*plain, 1);
    EXPECT_EQ(alphaAt(*plain, 30, 55), 0) << "a second colour of alpha 0 draws nothing";
}

TEST(KringelParams, FieldsAreReadWithinTheTextAndMalformedOnesKeepTheirDefault)
{
    struct Case {
        const char* text;
        MSPoint centre;
        MSPoint radii;
        uint32_t colour;
        double start;
        double end;
        int32_t duration;
        int32_t width;
        uint32_t colour2;
        MSPoint offset;
    };
    constexpr uint32_t kBlack = 0xFF000000;
    // Colours are kept with alpha on top and red lowest, so #102030,64 becomes 0x40302010. Each
    // half of a pair falls back by itself: "x,2" gives (0, 2). Blanks, a plus sign and exponents
    // are read, but nan, inf, bad hex digits and numbers out of range keep the default. The limits
    // show in pairs: an angle of -3600 is taken and 3601 is not, a duration or width of 0 is taken
    // while -1 and 256 are not. Surplus fields and commas are ignored.
    const Case kCases[] = {
        {"10,20;30,40;#FF8000;45,90;2000;4;#000000,128;2,-3", {10, 20}, {30, 40}, 0xFF0080FF, 45, 90, 2000, 4, 0x80000000, {2, -3}},
        {"", {}, {}, kBlack, 0, 360, 3000, 3, 0, {}},
        {"1,2", {1, 2}, {}, kBlack, 0, 360, 3000, 3, 0, {}},
        {"1,2;3,4;#102030,64;;;;;", {1, 2}, {3, 4}, 0x40302010, 0, 360, 3000, 3, 0, {}},
        {" 7 ,+8;3,3;#FF0000;-90.5,1e2", {7, 8}, {3, 3}, 0xFF0000FF, -90.5, 100, 3000, 3, 0, {}},
        {"x,2;-5,99999;#GG0000,300;nan,inf;-1;256;#12;1", {0, 2}, {}, kBlack, 0, 360, 3000, 3, 0, {1, 0}},
        {"99999999999,-2147483648;3,3;#FF0000FF;3601,-3600", {}, {3, 3}, 0xFF0000FF, 0, -3600, 3000, 3, 0, {}},
        {"1,2;3,4;#FF8000GG;0,1;0;0", {1, 2}, {3, 4}, kBlack, 0, 1, 0, 0, 0, {}},
        {",,,,,,,,,,,,,,,,,,,,,,", {}, {}, kBlack, 0, 360, 3000, 3, 0, {}},
    };
    for (const Case& c : kCases) {
        KringelParams p;
        parseKringelParams(c.text, p);
        EXPECT_EQ(p.centre, c.centre) << c.text;
        EXPECT_EQ(p.radii, c.radii) << c.text;
        EXPECT_EQ(p.colour.get(), c.colour) << c.text;
        // Comparing doubles exactly works here because each expected angle, -90.5 included, has an
        // exact binary form.
        EXPECT_EQ(p.start, c.start) << c.text;
        EXPECT_EQ(p.end, c.end) << c.text;
        EXPECT_EQ(p.duration, c.duration) << c.text;
        EXPECT_EQ(p.width, c.width) << c.text;
        EXPECT_EQ(p.colour2.get(), c.colour2) << c.text;
        EXPECT_EQ(p.offset, c.offset) << c.text;
    }
}
