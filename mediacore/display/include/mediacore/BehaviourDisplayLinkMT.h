// The display link with the display loop in a thread of its own: that
// thread pumps the messages of the windows it created, runs the idle step
// (kMsgIdleStep down the chain) and sleeps 7 ms between steps; it can run
// nested modal loops from inside a handler. Input is posted down the chain
// instead of sent, and mouse moves are coalesced to one per idle step. The
// display, the tree, the chain and the idle step belong to the display
// thread; other threads reach them through posted events only. startThread
// and stopThread are called by the host's thread.
#pragma once

#include <mediacore/BehaviourDisplayLink.h>

#include <platform/Event.h>

#include <atomic>
#include <memory>

constexpr uint32_t kMsgDisplayThreadStarted = 0x06107605;
constexpr uint32_t kMsgDisplayThreadEnded = 0x06107606;

class BehaviourDisplayLinkMT : public BehaviourDisplayLink {
public:
    BehaviourDisplayLinkMT();
    ~BehaviourDisplayLinkMT() override;

    int32_t getCID() const override { return 4219; }

    void startThread();
    // Waits up to `milliseconds` (-1: without limit) for the thread to end;
    // false on a time-out, with the stop request left set. Once it answers
    // true the thread holds no reference to the link any more.
    bool stopThread(int32_t milliseconds);
    // Runs the display loop nested on the display thread until
    // exitModalLoop; answers its value (empty when the loop ended for a
    // stop).
    PRBasic<RBasic> doModalLoop();
    void exitModalLoop(RBasic* value);

    bool cbBehaviourA(int32_t& result, uint32_t id, RBasic* param, void* user) override;
    bool cbBehaviour2A(int32_t& result, uint32_t id, RBasic* param, void* user) override;

protected:
    bool drawsThroughSurface() const override { return false; }

private:
    class DisplayThread;
    struct EventCloser {
        void operator()(void* event) const { CloseHandle(event); }
    };

    void threadBody();
    void displayLoop();
    void postPendingMove();
    bool cbExit(int32_t& result, uint32_t id, RBasic* param, void* user);
    void tellDisplay(uint32_t id);

    int32_t currentX = 0;
    int32_t currentY = 0;
    std::atomic<bool> running{false};
    std::atomic<bool> stopRequested{false};
    std::atomic<DWORD> threadId{0};
    // Set by the display thread once it has let go of the link; shared with
    // the thread, which sets it after the link may have gone.
    std::shared_ptr<void> done;
    std::atomic<bool> modalExit{false};
    PRBasic<RBasic> modalResult;
    PRBasic<RCallback> exitCallback;
};
