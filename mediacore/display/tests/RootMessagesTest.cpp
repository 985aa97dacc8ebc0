// Root messages: what a layer without a root gets, and how the answers of
// the root's handlers come back.
#include "LayerTestSupport.h"

#include <mediacore/FocusNotify.h>
#include <mediacore/RootMessages.h>

#include <corelib/RCallback.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A root group whose handler answers the messages a test sets up.
class AnsweringRoot : public RMultiLayer {
public:
    AnsweringRoot()
    {
        // The handler sits on the root's own producer, where the messages of the layers below
        // arrive.
        getProducer().addCallback(RMemberCallback<AnsweringRoot>::create(this, &AnsweringRoot::cb, nullptr, 0, 0, -1));
    }
    std::function<bool(int32_t&, uint32_t, RBasic*)> answer;

private:
    bool cb(int32_t& result, uint32_t id, RBasic* param, void*)
    {
        // An empty std::function must not be called, as it would throw. Without an answer the
        // handler returns false and leaves result alone.
        return answer ? answer(result, id, param) : false;
    }
};

TEST(RootMessages, ALayerWithoutRootGetsFalseEverywhere)
{
    PRBasic<RLayer> alone(new RLayer);
    MSPoint size(7, 7);
    bool flag = true;
    PRBasic<ClipboardList> list;
    // A null layer and a layer without a parent take the same path here: both get false from all
    // the calls.
    for (RLayer* layer : {static_cast<RLayer*>(nullptr), static_cast<RLayer*>(alone)}) {
        EXPECT_FALSE(createMessageSetCapture(layer, layer));
        EXPECT_FALSE(createMessageReleaseCapture(layer));
        EXPECT_FALSE(createMessageSetWaitCursor(layer));
        EXPECT_FALSE(createMessageReleaseWaitCursor(layer));
        EXPECT_FALSE(createMessageHideTooltip(layer));
        EXPECT_FALSE(createMessageGetSize(layer, &size));
        EXPECT_FALSE(createMessageShutdown(layer, true));
        EXPECT_FALSE(createMessageRedrawDisplay(layer));
        EXPECT_FALSE(createMessageUpdateDisplay(layer));
        EXPECT_FALSE(createMessageGetFullscreen(layer, &flag));
        EXPECT_FALSE(createMessageSetFullscreen(layer, true));
        EXPECT_FALSE(createMessageGetClipboard(layer, &list));
        EXPECT_FALSE(createMessageSetClipboard(layer, nullptr));
        EXPECT_FALSE(createMessageClearClipboard(layer));
        EXPECT_FALSE(createMessageStartDrag(layer, new Drag2Notify));
        EXPECT_FALSE(createRootMessage(layer, 0x12345678, nullptr));
    }
    // Without a root the out-parameters keep the values set above.
    EXPECT_EQ(size, MSPoint(7, 7));
    EXPECT_TRUE(flag);
}

TEST(RootMessages, AnswersComeBackFromTheRoot)
{
    PRBasic<AnsweringRoot> root(new AnsweringRoot);
    PRBasic<RMultiLayer> group(new RMultiLayer);
    PRBasic<RLayer> layer(new RLayer);
    // The group lies between layer and root, so a message has to find the root across more than
    // one level.
    root->addLayer(group);
    group->addLayer(layer);

    // Nobody answers: false, out-parameters as the empty record held them.
    MSPoint size(7, 7);
    bool fullscreen = true;
    EXPECT_FALSE(createMessageUpdateDisplay(layer));
    EXPECT_FALSE(createMessageGetFullscreen(layer, &fullscreen));
    // Unlike the case without a root, the out-parameters are written here although the answer is
    // false: true becomes false and 7, 7 becomes 0, 0.
    EXPECT_FALSE(fullscreen);
    EXPECT_FALSE(createMessageGetSize(layer, &size));
    EXPECT_EQ(size, MSPoint(0, 0));

    // Capture answers by its result: handled with 0 is a refusal.
    RBasic* captured = nullptr;
    int32_t captureAnswer = 0;
    // Stands in for the root's owner and fills the records as the senders expect. It captures by
    // reference, so changing captureAnswer later changes its answer.
    root->answer = [&](int32_t& result, uint32_t id, RBasic* param) {
        switch (id) {
        case kMsgSetCapture:
            captured = static_cast<FocusNotify*>(param)->object;
            result = captureAnswer;
            return true;
        case kMsgGetSize:
            // The record carries the layer that asked, not the group it passed through.
            EXPECT_EQ(static_cast<DisplaySizeNotify*>(param)->object, layer);
            static_cast<DisplaySizeNotify*>(param)->oldSize = MSPoint(640, 480);
            return true;
        case kMsgGetFullscreen:
            static_cast<DisplayRequestNotify*>(param)->flag = 1;
            return true;
        case kMsgGetClipboard:
            static_cast<ClipboardRequestNotify*>(param)->list = new ClipboardList;
            return true;
        case kMsgHasClipboardData:
            result = 1;
            return true;
        default:
            return false;
        }
    };
    // The handler returns true, but result is 0, so the capture counts as refused. With result 1
    // the same call succeeds.
    EXPECT_FALSE(createMessageSetCapture(layer, layer));
    EXPECT_EQ(captured, layer);
    captureAnswer = 1;
    EXPECT_TRUE(createMessageSetCapture(layer, layer));
    EXPECT_TRUE(createMessageGetSize(layer, &size));
    EXPECT_EQ(size, MSPoint(640, 480));
    EXPECT_TRUE(createMessageGetFullscreen(layer, &fullscreen));
    EXPECT_TRUE(fullscreen);
    PRBasic<ClipboardList> list;
    EXPECT_TRUE(createMessageGetClipboard(layer, &list));
    EXPECT_NE(static_cast<ClipboardList*>(list), nullptr);
    int32_t result = 0;
    // This form hands back the handler's result next to the handled flag.
    EXPECT_TRUE(createRootMessage(layer, kMsgHasClipboardData, nullptr, result));
    EXPECT_EQ(result, 1);
    // The handler is installed now, but this message falls to its default branch and still counts
    // as unanswered.
    EXPECT_FALSE(createMessageUpdateDisplay(layer));
}

} // namespace
