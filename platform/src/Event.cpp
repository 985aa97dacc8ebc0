/*
 * Implements Win32 events and waits on top of WaitHub, whose single lock guards the signal states
 * used here. SetEvent changes a state under that lock and notifies the hub; WaitForMultipleObjects
 * tests the states under the same lock, so a signal cannot slip in between test and sleep. Waits
 * accept whatever handle leads to a Waitable, while setting and resetting accept events alone.
 */
#include <platform/Event.h>

#include "WaitHub.h"

#include <memory>
#include <vector>

using platform::detail::SignalState;
using platform::detail::Waitable;
using platform::detail::WaitHub;

namespace {

class Event final : public Waitable {
public:
    using Waitable::Waitable;
};

Event* eventFromHandle(HANDLE handle)
{
    return dynamic_cast<Event*>(platform::fromHandle(handle));
}

Waitable* waitableFromHandle(HANDLE handle)
{
    return dynamic_cast<Waitable*>(platform::fromHandle(handle));
}

BOOL setSignal(HANDLE handle, bool signalled)
{
    Event* event = eventFromHandle(handle);
    if (event == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    WaitHub& hub = WaitHub::instance();
    const auto lock = hub.lock();
    SignalState& state = *event->signalState();
    state.signalled = signalled;
    // Only a signal can end a wait, so a reset wakes nobody.
    if (signalled)
        hub.notifySignalled(state);
    return TRUE;
}

} // namespace

HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, LPCSTR name)
{
    if (name != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The constructor takes auto-reset first, hence the negation of manualReset.
    return platform::toHandle(new Event(!manualReset, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) { return setSignal(event, true); }
BOOL ResetEvent(HANDLE event) { return setSignal(event, false); }

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds)
{
    return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds)
{
    // Waiting for all objects at once is not supported and is refused like a bad count.
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || objects == nullptr || waitAll) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // The states are taken while the caller's handles are known to be open;
    // from then on the wait touches only them.
    // Only as many references as there are objects: building and tearing
    // down the most a wait could have is a measurable part of a short wait.
    std::vector<std::shared_ptr<SignalState>> states;
    states.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        Waitable* waitable = waitableFromHandle(objects[i]);
        if (waitable == nullptr) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        states.push_back(waitable->signalState());
    }

    WaitHub& hub = WaitHub::instance();
    auto lock = hub.lock();
    DWORD found = 0;
    // The deadline is computed once, so wake-ups for other objects do not lengthen the wait. The
    // lowest signalled index wins.
    const bool signalled = hub.waitUntil(lock, hub.deadlineAfter(milliseconds), [&] {
        for (DWORD i = 0; i < count; ++i) {
            if (states[i]->signalled) {
                found = i;
                return true;
            }
        }
        return false;
    }, states);
    if (!signalled)
        return WAIT_TIMEOUT;
    // Only the reported object is consumed. If auto-reset events 1 and 2 are both signalled, the
    // call returns WAIT_OBJECT_0 + 1 and event 2 stays signalled for a later wait.
    if (states[found]->autoReset)
        states[found]->signalled = false;
    return WAIT_OBJECT_0 + found;
}
