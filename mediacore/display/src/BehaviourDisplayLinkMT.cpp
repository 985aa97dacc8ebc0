/*
 * Runs the display link on a thread of its own, which pumps window messages, sends kMsgIdleStep to
 * the chain and sleeps until a stop is requested. The host starts and stops it, with stopRequested
 * and the done event as the handshake. Button, wheel and key input is posted to the chain, while
 * mouse moves shrink to the latest position. A modal loop runs displayLoop again, nested inside
 * the caller, until a posted kMsgLeaveModalLoop sets modalExit.
 */
#include <mediacore/BehaviourDisplayLinkMT.h>

#include <mediacore/BehaviourDisplayIdle.h>
#include <mediacore/RootMessages.h>

#include <corelib/Int_createThreadStruct.h>
#include <corelib/RPostEvent.h>

#include <platform/Clock.h>
#include <platform/DropTarget.h>
#include <platform/MessageQueue.h>

namespace {

constexpr DWORD kLoopSleep = 7;

}  // namespace

// The display thread's hold on its link. It lets go of the link before it
// sets the end event, so a host that lets go once stopThread has answered
// has the last reference, and the link never goes on the display thread
// while the host changes the producers it is linked to.
class BehaviourDisplayLinkMT::DisplayThread final : public Int_createThreadStruct {
public:
    explicit DisplayThread(BehaviourDisplayLinkMT* owner) : link(owner), done(owner->done) {}

    void run() override
    {
        link->threadBody();
        link = nullptr;
        SetEvent(done.get());
    }

private:
    PRBasic<BehaviourDisplayLinkMT> link;
    // A shared hold on the event keeps its handle open for the final SetEvent, even if the link is
    // destroyed when run lets go of it.
    std::shared_ptr<void> done;
};

// The event is manual-reset and starts unsignalled. Once the thread has set it, it stays set until
// a ResetEvent, so a later wait still finds it.
BehaviourDisplayLinkMT::BehaviourDisplayLinkMT()
    : done(CreateEvent(nullptr, TRUE, FALSE, nullptr), EventCloser())
{
    exitCallback = RMemberCallback<BehaviourDisplayLinkMT>::create(this, &BehaviourDisplayLinkMT::cbExit, nullptr, 0);
    getOwnProducer().addCallback(exitCallback);
}

BehaviourDisplayLinkMT::~BehaviourDisplayLinkMT()
{
    // On the display thread the link goes with the thread's own reference
    // (the host let go after a stop that timed out). The thread sets its end
    // event only after that, so it must not wait for it here.
    if (running && GetCurrentThreadId() != threadId)
        stopThread(-1);
    exitCallback->remove();
}

void BehaviourDisplayLinkMT::startThread()
{
    if (running)
        return;
    stopRequested = false;
    ResetEvent(done.get());
    // Set before the thread begins and taken back if it cannot be started, so that stopThread does
    // not wait for a thread that never ran.
    running = true;
    if (!(new DisplayThread(this))->beginThread())
        running = false;
}

bool BehaviourDisplayLinkMT::stopThread(int32_t milliseconds)
{
    if (!running)
        return true;
    stopRequested = true;
    // The destructor's -1 turns into 0xFFFFFFFF, which is INFINITE. After a timeout running and
    // stopRequested both stay true, so the thread still ends at its next check and stopThread can
    // be called again.
    if (WaitForSingleObject(done.get(), static_cast<DWORD>(milliseconds)) != WAIT_OBJECT_0)
        return false;
    running = false;
    stopRequested = false;
    ResetEvent(done.get());
    return true;
}

void BehaviourDisplayLinkMT::threadBody()
{
    // The destructor compares this id with its own thread to decide whether it may wait.
    threadId = GetCurrentThreadId();
    // OLE is initialised per thread, so the display thread has to do it for itself.
    AfxOleInit();
    tellDisplay(kMsgDisplayThreadStarted);
    // An exit request that arrives with no modal loop running also ends displayLoop. Clearing it
    // here and going round again keeps the thread alive until a stop is requested.
    while (!stopRequested) {
        displayLoop();
        modalExit = false;
        modalResult = nullptr;
    }
    tellDisplay(kMsgDisplayThreadEnded);
}

void BehaviourDisplayLinkMT::tellDisplay(uint32_t id)
{
    if (display != nullptr) {
        int32_t result = 0;
        display->producer.sendCallback(result, id, nullptr);
    }
}

void BehaviourDisplayLinkMT::displayLoop()
{
    while (!stopRequested && !modalExit) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        int32_t result = 0;
        sendChainCallback(result, kMsgIdleStep, nullptr, kChainOthers);
        // The idle step can itself bring the stop or the exit, and this second check then saves
        // the sleep.
        if (stopRequested || modalExit)
            break;
        Sleep(kLoopSleep);
    }
}

PRBasic<RBasic> BehaviourDisplayLinkMT::doModalLoop()
{
    displayLoop();
    PRBasic<RBasic> value;
    // Clearing the flag lets the enclosing displayLoop carry on. If a stop request ended the loop
    // instead, the value returned is null.
    if (modalExit) {
        value = modalResult;
        modalResult = nullptr;
        modalExit = false;
    }
    return value;
}

void BehaviourDisplayLinkMT::exitModalLoop(RBasic* value)
{
    // Posted, not set directly, so the exit takes effect when the queued callback is delivered to
    // cbExit.
    getOwnProducer().postCallback(kMsgLeaveModalLoop, PRBasic<RBasic>(new DisplayRequestNotify(nullptr, 0, value)));
}

bool BehaviourDisplayLinkMT::cbExit(int32_t& result, uint32_t id, RBasic* param, void*)
{
    if (id != kMsgLeaveModalLoop)
        return false;
    auto* record = dynamic_cast<DisplayRequestNotify*>(param);
    modalResult = record != nullptr ? static_cast<RBasic*>(record->value) : nullptr;
    modalExit = true;
    result = 0;
    return true;
}

bool BehaviourDisplayLinkMT::cbBehaviourA(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    auto* request = dynamic_cast<DisplayRequestNotify*>(param);
    if (id == kMsgDoModalLoop) {
        PRBasic<RBasic> value = doModalLoop();
        if (request != nullptr)
            request->value = value;
        result = 0;
        return true;
    }
    if (id == kMsgExitModalLoop) {
        exitModalLoop(request != nullptr ? static_cast<RBasic*>(request->value) : nullptr);
        result = 0;
        return true;
    }
    return BehaviourDisplayLink::cbBehaviourA(result, id, param, user);
}

bool BehaviourDisplayLinkMT::cbBehaviour2A(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    // Moves are just remembered here. If 10, 10 then 12, 11 then 15, 14 arrive before the next
    // post, the chain gets a single move to 15, 14.
    if (id == kMsgMouseMove) {
        if (auto* mouse = dynamic_cast<MouseNotify*>(param)) {
            currentX = mouse->x;
            currentY = mouse->y;
        }
        result = 0;
        return true;
    }
    if (isButtonOrWheel(id) || isKey(id)) {
        // The position goes ahead of the button or wheel event, so receivers know where it
        // happened.
        if (isButtonOrWheel(id))
            postPendingMove();
        postChainCallback(id, param, kChainOthers);
        result = 0;
        return true;
    }
    if (id == kMsgIdleBegins) {
        postPendingMove();
        // Returning false leaves the idle notice open to other receivers.
        return false;
    }
    return BehaviourDisplayLink::cbBehaviour2A(result, id, param, user);
}

void BehaviourDisplayLinkMT::postPendingMove()
{
    postChainCallback(kMsgMouseMove, PRBasic<RBasic>(new MouseNotify(this, kMsgMouseMove, 0, currentX, currentY)),
                      kChainOthers);
}
