// The per-thread message queues behind MessageQueue.h. All queue state is
// guarded by the wait hub's lock, so posting, sending and the platform clock
// wake the same waiters; a queue's keyboard state belongs to its thread alone.
#pragma once

#include <platform/Messages.h>

#include <array>
#include <deque>
#include <memory>

namespace platform::detail {

struct SentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool started = false;
    bool done = false;
};

struct QueuedMessage {
    MSG msg;
    bool input;  // from the back-end: changes the key state when taken
};

struct ThreadQueue {
    DWORD thread = 0;
    std::deque<QueuedMessage> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    bool quitPending = false;
    int quitCode = 0;
    std::array<BYTE, 256> keyState{};  // as of the last input message taken
};

// The calling thread's queue, made on first use.
ThreadQueue& currentQueue();

// Posts to the queue of the thread that owns `hWnd` (a null window: the
// calling thread). `front` puts the message before the ones waiting
// (TranslateMessage's characters). False for an unknown window.
bool postToWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, bool input, bool front = false);

// Runs the window procedure of `hWnd` on the calling thread.
LRESULT deliver(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Drops the posted messages of a window being destroyed.
void discardMessagesOf(HWND hWnd);

// Wakes the waiting queues after a change they may wait for (a window
// invalidated or shown).
void wakeQueues();

} // namespace platform::detail
