#include <corelib/RPostEvent.h>

#include <mutex>
#include <utility>

namespace {

// Built before the queues and destroyed after them (same translation unit).
CCriticalSection postEventLock;

// Delivered events kept for later posts, so that a steady flow of events
// allocates nothing. Each spare has count 0, no parameter and no queue. At
// most kMostSpares are kept (a large burst's worth); the rest are deleted.
// Changed only under the lock.
class SpareEvents {
public:
    SpareEvents() = default;
    SpareEvents(const SpareEvents&) = delete;
    SpareEvents& operator=(const SpareEvents&) = delete;
    ~SpareEvents()
    {
        for (int32_t i = 0; i < m_events.count(); ++i)
            delete m_events[i];
    }

    RPostEvent* take()
    {
        const int32_t last = m_events.count() - 1;
        if (last < 0)
            return nullptr;
        RPostEvent* event = m_events[last];
        m_events.removeAtUnordered(last);
        return event;
    }

    // `event` holds only the queue's reference, which goes with it.
    void keep(RPostEvent* event)
    {
        if (m_events.count() >= kMostSpares) {
            delete event;
            return;
        }
        event->setRefCount(0);
        m_events.append(event);
    }

private:
    static constexpr int32_t kMostSpares = 4096;

    PointerArray<RPostEvent, DoublingSteps<64>> m_events;
};

SpareEvents spareEvents;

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
    std::unique_lock<CCriticalSection> guard(lock());
    RPostEvent* event = spareEvents.take();
    if (event) {
        event->m_target = target;
        event->m_message = message;
        event->m_param = param;
    } else {
        guard.unlock();
        event = new RPostEvent(target, message, param);
        guard.lock();
    }
    appendFresh(event);
    target->addPending(event);
}

namespace {

// Owns the queue's reference on an event taken out of it.
class TakenEvent {
public:
    explicit TakenEvent(RPostEvent* event) : m_event(event) {}
    TakenEvent(const TakenEvent&) = delete;
    TakenEvent& operator=(const TakenEvent&) = delete;
    ~TakenEvent()
    {
        if (m_event)
            m_event->release();
    }

    RPostEvent* operator->() const { return m_event; }

    // After the delivery: answers the event when nobody else holds it, to be
    // kept as a spare; otherwise drops the queue's reference.
    RPostEvent* retire()
    {
        RPostEvent* event = std::exchange(m_event, nullptr);
        if (event->refCount() == 1)
            return event;
        event->release();
        return nullptr;
    }

private:
    RPostEvent* m_event;
};

} // namespace

bool LstRPostEvent::processAll()
{
    // The spare of one delivery is kept under the lock the next step takes.
    RPostEvent* spare = nullptr;
    for (;;) {
        RPostEvent* event;
        {
            std::lock_guard<CCriticalSection> guard(lock());
            if (spare)
                spareEvents.keep(spare);
            event = static_cast<RPostEvent*>(detachFirst());
            if (!event)
                return true;
            event->m_target->removePending(event);
        }
        TakenEvent taken(event);
        int32_t result = 0;
        taken->m_target->deliver(result, taken->m_message, taken->m_param, false);
        const bool leave = taken->m_message == kMsgLeaveModalLoop;
        spare = taken.retire();
        // Outside the lock: the parameter's destructor may post.
        if (spare)
            PRBasic<RBasic>::release(spare->m_param);
        if (leave) {
            if (spare) {
                std::lock_guard<CCriticalSection> guard(lock());
                spareEvents.keep(spare);
            }
            return false;
        }
    }
}

void LstRPostEvent::importListHead(LstRPostEvent& other)
{
    std::lock_guard<CCriticalSection> guard(lock());
    moveAllToHead(other);
}
