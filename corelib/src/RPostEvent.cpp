#include <corelib/RPostEvent.h>

#include <mutex>

namespace {

// Built before the queues and destroyed after them (same translation unit).
CCriticalSection postEventLock;

} // namespace

StRBasic<LstRPostEvent> globalPostEvents;
StRBasic<LstRPostEvent> globalPostDelayEvents;

CCriticalSection& LstRPostEvent::lock()
{
    return postEventLock;
}

RPostEvent::~RPostEvent()
{
    PRBasic<RBasic>::release(m_param);
    if (isLinked()) {
        std::lock_guard<CCriticalSection> guard(LstRPostEvent::lock());
        unlink();
    }
}

LstRPostEvent::~LstRPostEvent()
{
    std::lock_guard<CCriticalSection> guard(lock());
    for (RDListElem* element = Int_RDList::getFirst(); element && element->isLinked(); element = element->getNext()) {
        auto* event = static_cast<RPostEvent*>(element);
        event->m_target->removePending(event);
    }
    removeAll();
}

void LstRPostEvent::post(CBList* target, uint32_t message, RBasic* param)
{
    if (!target) {
        // The parameter is still taken and let go, as a delivery would.
        PRBasic<RBasic> release(param);
        return;
    }
    auto* event = new RPostEvent(target, message, param);
    std::lock_guard<CCriticalSection> guard(lock());
    appendFresh(event);
    target->addPending(event);
}

namespace {

// Owns the queue's reference on an event taken out of it.
struct TakenEvent {
    explicit TakenEvent(RPostEvent* event) : event(event) {}
    TakenEvent(const TakenEvent&) = delete;
    TakenEvent& operator=(const TakenEvent&) = delete;
    ~TakenEvent() { event->release(); }
    RPostEvent* event;
};

} // namespace

bool LstRPostEvent::processAll()
{
    for (;;) {
        RPostEvent* event;
        {
            std::lock_guard<CCriticalSection> guard(lock());
            event = static_cast<RPostEvent*>(detachFirst());
            if (!event)
                return true;
            event->m_target->removePending(event);
        }
        TakenEvent taken(event);
        int32_t result = 0;
        event->m_target->deliver(result, event->m_message, event->m_param, false);
        if (event->m_message == kMsgLeaveModalLoop)
            return false;
    }
}

void LstRPostEvent::importListHead(LstRPostEvent& other)
{
    std::lock_guard<CCriticalSection> guard(lock());
    moveAllToHead(other);
}
