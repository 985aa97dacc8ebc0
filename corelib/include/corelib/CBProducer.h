// Event producers. A CBProducer holds a CBList: its callbacks sorted by
// priority, the events posted for it and not yet delivered, and a stop byte
// set when the producer is destroyed. An event is a 32-bit message id plus an
// RBasic parameter, delivered with a result slot. sendCallback delivers at
// once on the calling thread; postCallback and postDelayCallback queue the
// event for the next idle step and are safe from any thread. Everything else
// belongs to the thread that owns the producer, which must also be the thread
// that drains the posted queues.
#pragma once

#include <corelib/PointerArray.h>
#include <corelib/RCallback.h>

class RPostEvent;
class LstRPostEvent;

// Sent over a snapshot of the callbacks when a producer is destroyed.
constexpr uint32_t kMsgProducerDestroyed = 0x0B000000;

class CBList : public RBasic, public Linkable {
public:
    CBList() = default;
    ~CBList() override;

    // Links the callback between this list and its owner and files it by
    // priority. A callback without an owner cannot be linked and is refused
    // (and deleted unless somebody else holds it).
    void insertCallback(RCallback* callback);
    // Cuts and removes the callback; nothing when it is not in this list.
    void removeCallback(RCallback* callback);
    void removeAllCallbacks();
    // Stops the list for good: pending events are cancelled and every
    // callback is removed.
    void clear();

    // Calls the callbacks in order and answers whether one returned true.
    // With `snapshot` the callbacks present at the start are called (each
    // held meanwhile) unless they were taken out before their turn; without
    // it changes made by callbacks count at once.
    // The plain loop is inline: every send runs it.
    bool deliver(int32_t& result, uint32_t message, RBasic* param, bool snapshot)
    {
        return snapshot ? deliverSnapshot(result, message, param) : deliverLive(result, message, param);
    }

    int32_t getCallbackCount() const { return m_callbacks.count(); }
    RCallback* getCallback(int32_t index) const { return m_callbacks[index]; }
    // Moves with every insertion and removal of a callback, so an answer
    // worked out from the callbacks holds while it stays the same.
    uint64_t getChangeCount() const { return m_changes; }
    // The watcher is called with its context each time the change count
    // moves, once the callbacks are in their new order, so the owner of an
    // answer worked out from them can drop it at once. One per list; null
    // ends the watch. The watcher must not change the list.
    void setChangeWatcher(void (*watcher)(void*), void* context)
    {
        m_watcher = watcher;
        m_watcherContext = context;
    }
    bool isStopped() const { return m_stop != 0; }
    int32_t getPendingCount() const;

private:
    friend class CBProducer;
    friend class LstRPostEvent;

    // The pending array is changed only under LstRPostEvent::lock(). A record
    // stands for the queue's reference on the event: it takes none itself.
    void addPending(RPostEvent* event);
    void removePending(RPostEvent* event);
    // Cancels every pending event: each is taken out of its queue and
    // deleted (its parameter released outside the lock).
    void releasePending();

    // Whether the callback is called, given whether an earlier one handled
    // the event.
    static bool wants(const RCallback* callback, bool handled)
    {
        return callback && callback->m_enabled != 0 && (!handled || (callback->m_flags & RCallback::kCallAfterHandled));
    }
    bool deliverLive(int32_t& result, uint32_t message, RBasic* param)
    {
        // A callback may destroy the producer; the list lives until the loop
        // ends.
        PRBasic<CBList> self(this);
        return callEach(result, message, param);
    }
    bool callEach(int32_t& result, uint32_t message, RBasic* param)
    {
        // The count and the entry are read again after every call, so
        // callbacks added or removed meanwhile count from the index reached.
        bool handled = false;
        for (int32_t j = 0; j < m_callbacks.count(); ++j) {
            RCallback* callback = m_callbacks[j];
            if (wants(callback, handled))
                handled |= callback->call(result, message, param);
            if (m_stop)
                break;
        }
        return handled;
    }
    bool deliverSnapshot(int32_t& result, uint32_t message, RBasic* param);
    void changed()
    {
        ++m_changes;
        if (m_watcher)
            m_watcher(m_watcherContext);
    }

    PointerArray<RCallback, RoundedSteps<16, 128>> m_callbacks;
    // Filled by every post and emptied by every drain: it keeps its block.
    PointerArray<RPostEvent, DoublingSteps<32>> m_pending;
    uint64_t m_changes = 0;
    void (*m_watcher)(void*) = nullptr;
    void* m_watcherContext = nullptr;
    uint8_t m_stop = 0;
};

class CBProducer {
public:
    CBProducer();
    CBProducer(const CBProducer&) = delete;
    CBProducer& operator=(const CBProducer&) = delete;
    // Sends kMsgProducerDestroyed to every callback, clears the list and
    // lets it go (a delivery in progress keeps it alive until it ends).
    ~CBProducer();

    void addCallback(RCallback* callback) { m_list->insertCallback(callback); }

    // The parameter is held during the delivery, so one that nobody else
    // references is deleted when the call returns.
    bool sendCallback(int32_t& result, uint32_t message, RBasic* param)
    {
        return sendCallbackEx(result, message, param, false);
    }
    bool sendCallbackEx(int32_t& result, uint32_t message, RBasic* param, bool snapshot)
    {
        PRBasic<RBasic> hold(param);
        return m_list->deliver(result, message, param, snapshot);
    }

    // The plain send for a caller that holds the producer's owner and the
    // parameter until the call returns (a group passing the event it is
    // delivering on to a child): it takes no references, so the producer
    // must outlive the call.
    bool sendCallbackHeld(int32_t& result, uint32_t message, RBasic* param)
    {
        return m_list->callEach(result, message, param);
    }

    void postCallback(uint32_t message, RBasic* param);
    void postDelayCallback(uint32_t message, RBasic* param);

    CBList* getList() const { return m_list; }

private:
    PRBasic<CBList> m_list;
};
