// Posted-event queues. postCallback appends an RPostEvent to globalPostEvents,
// postDelayCallback to globalPostDelayEvents; the idle step moves the delayed
// events in front of the posted ones (importListHead) and drains the posted
// queue (processAll) on the thread that owns the producers.
//
// Any thread may post. Both queues and every pending array of a callback list
// are guarded by one lock that all queues share, so a post on one queue, a
// drain or import, and the cancellation of a destroyed producer's events never
// change a pending array or a queue at the same time. Delivery runs outside
// the lock, so callbacks may post. An event that nobody holds after its
// delivery is kept, under the same lock, for a later post to fill again.
#pragma once

#include <corelib/CBProducer.h>
#include <corelib/RDList.h>

#include <platform/CriticalSection.h>

// processAll stops after delivering this message (a modal loop ends).
constexpr uint32_t kMsgLeaveModalLoop = 0x0E000000;

class RPostEvent : public RDListElem {
public:
    RPostEvent(CBList* target, uint32_t message, RBasic* param)
        : m_target(target), m_message(message), m_param(param) {}
    ~RPostEvent() override;

    CBList* getTarget() const { return m_target; }
    uint32_t getMessage() const { return m_message; }
    RBasic* getParam() const { return m_param; }

private:
    friend class CBList;
    friend class LstRPostEvent;

    CBList* m_target; // not referenced: the list cancels its events when cleared
    uint32_t m_message;
    PRBasic<RBasic> m_param;
    int32_t m_pendingIndex = -1; // position in the target's pending array
};

class LstRPostEvent : public RDList<RPostEvent> {
public:
    LstRPostEvent() = default;
    // Remaining events are deleted, and unrecorded from their targets first.
    ~LstRPostEvent() override;

    // Queues an event for `target` at the tail; safe from any thread.
    void post(CBList* target, uint32_t message, RBasic* param);
    // Delivers the queued events in order, including those posted meanwhile.
    // Answers false right after delivering kMsgLeaveModalLoop (the events
    // behind it stay queued), true once the queue is empty.
    bool processAll();
    // Moves every event of `other`, in order, in front of this queue's events.
    void importListHead(LstRPostEvent& other);

    // The lock shared by all queues and the pending arrays (re-entrant).
    static CCriticalSection& lock();
};

extern StRBasic<LstRPostEvent> globalPostEvents;
extern StRBasic<LstRPostEvent> globalPostDelayEvents;
