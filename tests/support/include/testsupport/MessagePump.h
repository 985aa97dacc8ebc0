// Dispatches every message the calling thread's queue holds now, as a
// message loop would, without waiting for more.
#pragma once

#include <platform/MessageQueue.h>

inline void dispatchQueuedMessages()
{
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}
