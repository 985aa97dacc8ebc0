/*
 * Keeps callbacks in priority order for a producer and delivers messages to them, either at once
 * from a snapshot or through events posted to global queues. The producer posts its list rather
 * than itself, and the list records its pending events so that clearing it can cancel them. The
 * pending array is guarded by the lock of LstRPostEvent; addPending and removePending do not take
 * it themselves.
 */
#include <corelib/CBProducer.h>
#include <corelib/RPostEvent.h>

#include <mutex>
#include <vector>

CBList::~CBList()
{
    releasePending();
    removeAllCallbacks();
}

void CBList::insertCallback(RCallback* callback)
{
    if (!callback)
        return;
    PRBasic<RCallback> hold(callback);
    if (!callback->m_owner) {
        WMSG("(CBList::insertCallback) callback without an object refused\n");
        return;
    }
    // A callback is in one list at a time. It must leave the old one before setLink, because
    // removeCallback ends by removing the link.
    if (callback->m_list)
        callback->m_list->removeCallback(callback);
    callback->setLink(this, callback->m_owner);
    callback->m_list = this;

    // A negative priority goes before callbacks of equal priority, a
    // non-negative one after them.
    const int32_t priority = callback->m_priority;
    // With priorities -1, 0, 0, 5 in the list, a new 0 goes to index 3 and a new -1 to index 0.
    int32_t index = 0;
    const int32_t count = m_callbacks.count();
    if (priority < 0) {
        while (index < count && m_callbacks[index]->m_priority < priority)
            ++index;
    } else {
        while (index < count && m_callbacks[index]->m_priority <= priority)
            ++index;
    }
    m_callbacks.insertAt(index, callback);
    changed();
}

void CBList::removeCallback(RCallback* callback)
{
    const int32_t index = m_callbacks.find(callback);
    if (index < 0)
        return;
    m_callbacks.eraseAt(index);
    changed();
    callback->m_list = nullptr;
    callback->removeLink();
}

void CBList::removeAllCallbacks()
{
    for (int32_t i = 0; i < m_callbacks.count(); ++i) {
        PRBasic<RCallback> hold(m_callbacks[i]);
        if (!hold)
            continue;
        // The slot is emptied before removeLink, so a nested removal of this callback finds no
        // entry and returns.
        m_callbacks[i] = nullptr;
        hold->m_list = nullptr;
        hold->removeLink();
    }
    m_callbacks.clear();
    changed();
}

void CBList::clear()
{
    // Makes a delivery in progress stop after its current callback.
    m_stop = 1;
    releasePending();
    removeAllCallbacks();
}

bool CBList::deliverSnapshot(int32_t& result, uint32_t message, RBasic* param)
{
    // A callback may drop the last other reference to this list, yet m_list and m_stop are still
    // compared and read after the call.
    PRBasic<CBList> self(this);
    std::vector<PRBasic<RCallback>> copy(m_callbacks.data(), m_callbacks.data() + m_callbacks.count());
    bool handled = false;
    for (RCallback* callback : copy) {
        // One taken out meanwhile is skipped: its owner may be gone.
        if (callback->m_list == this && wants(callback, handled))
            handled |= callback->call(result, message, param);
        if (m_stop)
            break;
    }
    return handled;
}

int32_t CBList::getPendingCount() const
{
    std::lock_guard<CCriticalSection> guard(LstRPostEvent::lock());
    return m_pending.count();
}

void CBList::addPending(RPostEvent* event)
{
    event->m_pendingIndex = m_pending.count();
    m_pending.append(event);
}

void CBList::removePending(RPostEvent* event)
{
    int32_t index = event->m_pendingIndex;
    // The stored index saves a search but is checked first; if it does not lead to the event, the
    // array is searched.
    if (index < 0 || index >= m_pending.count() || m_pending[index] != event)
        index = m_pending.find(event);
    if (index < 0)
        return;
    event->m_pendingIndex = -1;
    const int32_t last = m_pending.count() - 1;
    // The last event fills the gap: removing A from A, B, C gives C index 0.
    if (index != last)
        m_pending[last]->m_pendingIndex = index;
    m_pending.removeAtUnordered(index);
}

void CBList::releasePending()
{
    // Under the lock each event leaves its queue and the array; the events,
    // with the parameters they hold, are deleted after the lock is left.
    std::vector<PRBasic<RPostEvent>> cancelled;
    {
        std::lock_guard<CCriticalSection> guard(LstRPostEvent::lock());
        cancelled.reserve(static_cast<size_t>(m_pending.count()));
        for (int32_t i = 0; i < m_pending.count(); ++i) {
            RPostEvent* event = m_pending[i];
            cancelled.emplace_back(event);
            event->m_pendingIndex = -1;
            event->unlink();
        }
        m_pending.clear();
    }
}

CBProducer::CBProducer() : m_list(new CBList) {}

CBProducer::~CBProducer()
{
    int32_t result = 0;
    // Sent while the callbacks are still attached, since clear detaches them and stops delivery.
    sendCallbackEx(result, kMsgProducerDestroyed, nullptr, true);
    m_list->clear();
    PRBasic<CBList>::release(m_list);
}

void CBProducer::postCallback(uint32_t message, RBasic* param)
{
    globalPostEvents.post(m_list, message, param);
}

void CBProducer::postDelayCallback(uint32_t message, RBasic* param)
{
    globalPostDelayEvents.post(m_list, message, param);
}
