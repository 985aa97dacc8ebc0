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
    auto* event = new RPostEvent(target, message, param);
    std::lock_guard<CCriticalSection> guard(lock());
    appendFresh(event);
    target->addPending(event);
}

bool LstRPostEvent::processAll()
{
    for (;;) {
        PRBasic<RPostEvent> event;
        {
            std::lock_guard<CCriticalSection> guard(lock());
            RDListElem* first = detachFirst();
            if (!first)
                return true;
            auto* posted = static_cast<RPostEvent*>(first);
            event = posted;
            posted->release(); // the queue's reference now lives in the holder
            posted->m_target->removePending(posted);
        }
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
