#include <platform/MessageQueue.h>

#include <platform/CWnd.h>
#include <platform/Clock.h>
#include <platform/Thread.h>

#include "ClipboardRelay.h"
#include "FileDropRelay.h"
#include "SizingRelay.h"
#include "InputState.h"
#include "ThreadQueue.h"
#include "WaitHub.h"
#include "WindowBackend.h"
#include "WindowTable.h"
#include "ipc/WindowDirectory.h"

#include <algorithm>
#include <unordered_map>

namespace platform::detail {

namespace {

using QueueMap = std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>>;

// Guarded by the hub's lock; never destroyed, like the hub.
QueueMap& queues()
{
    static QueueMap* map = new QueueMap;
    return *map;
}

// Ends the thread's queue with the thread: senders still waiting on it get
// 0, and its windows go, as in Win32 (without messages: the thread is gone).
struct QueueOwner {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueOwner()
    {
        if (!queue)
            return;
        {
            WaitHub& hub = WaitHub::instance();
            const auto lock = hub.lock();
            for (const auto& sent : queue->sent)
                sent->done = true;
            queue->sent.clear();
            queues().erase(queue->thread);
            hub.notifyAll();
        }
        for (const HWND hWnd : WindowTable::instance().removeWindowsOfThread(queue->thread))
            windowBackend().windowDestroyed(hWnd);
    }
};

thread_local QueueOwner currentOwner;

ThreadQueue* queueOf(DWORD thread)
{
    const auto found = queues().find(thread);
    return found == queues().end() ? nullptr : found->second.get();
}

bool matches(const MSG& msg, HWND filter, UINT low, UINT high)
{
    if (filter != nullptr && msg.hwnd != filter && !(filter == reinterpret_cast<HWND>(-1) && msg.hwnd == nullptr))
        return false;
    return (low == 0 && high == 0) || (msg.message >= low && msg.message <= high);
}

bool inRange(UINT message, UINT low, UINT high)
{
    return (low == 0 && high == 0) || (message >= low && message <= high);
}

MSG makeMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return MSG{hWnd, message, wParam, lParam, GetTickCount(), cursorPosition()};
}

// Answers every message sent to this thread; the lock is released around
// each window procedure. True when it answered any.
bool answerSentMessages(std::unique_lock<std::mutex>& lock, ThreadQueue& queue)
{
    bool any = false;
    while (!queue.sent.empty()) {
        const std::shared_ptr<SentMessage> sent = queue.sent.front();
        queue.sent.pop_front();
        sent->started = true;
        lock.unlock();
        const LRESULT result = deliver(sent->hwnd, sent->message, sent->wParam, sent->lParam);
        lock.lock();
        sent->result = result;
        sent->done = true;
        WaitHub::instance().notifyAll();
        any = true;
    }
    return any;
}

enum class Found { None, Posted, Quit, Paint };

// What the queue would hand out next for the filter; the lock is held.
Found nextMessage(const ThreadQueue& queue, HWND filter, UINT low, UINT high, size_t& postedIndex, HWND& paint)
{
    for (size_t i = 0; i < queue.posted.size(); ++i) {
        if (matches(queue.posted[i].msg, filter, low, high)) {
            postedIndex = i;
            return Found::Posted;
        }
    }
    if (queue.quitPending && inRange(WM_QUIT, low, high))
        return Found::Quit;
    if (inRange(WM_PAINT, low, high) && filter != reinterpret_cast<HWND>(-1)) {
        paint = WindowTable::instance().windowToPaint(queue.thread, filter);
        if (paint != nullptr)
            return Found::Paint;
    }
    return Found::None;
}

// One attempt to take a message: answers sent messages first. The lock is
// held on entry and on return.
bool takeMessage(std::unique_lock<std::mutex>& lock, ThreadQueue& queue, MSG* msg, HWND filter, UINT low, UINT high,
                 bool remove)
{
    answerSentMessages(lock, queue);
    size_t index = 0;
    HWND paint = nullptr;
    switch (nextMessage(queue, filter, low, high, index, paint)) {
    case Found::None:
        return false;
    case Found::Posted: {
        const QueuedMessage taken = queue.posted[index];
        *msg = taken.msg;
        if (!remove)
            return true;
        queue.posted.erase(queue.posted.begin() + static_cast<std::ptrdiff_t>(index));
        if (taken.input) {
            applyInputToKeyState(queue.keyState, taken.msg);
            const UINT m = taken.msg.message;
            const bool mouse = m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN ||
                               m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK ||
                               m == WM_MBUTTONDBLCLK;
            if (mouse && currentCapture() == nullptr && taken.msg.hwnd != nullptr) {
                // As Win32 does while it hands out a mouse message: the window
                // may set the cursor for the client area first.
                lock.unlock();
                deliver(taken.msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(taken.msg.hwnd),
                        MAKELPARAM(HTCLIENT, static_cast<WORD>(m)));
                lock.lock();
            }
        }
        return true;
    }
    case Found::Quit:
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, WaitHub::instance().ticks(), {}};
        if (remove)
            queue.quitPending = false;
        return true;
    case Found::Paint:
        *msg = MSG{paint, WM_PAINT, 0, 0, WaitHub::instance().ticks(), {}};
        // There is no BeginPaint here: handing out WM_PAINT validates the
        // window, so a handler that does not validate cannot starve the queue.
        if (remove)
            WindowTable::instance().update(paint, [](WindowRecord& w) { w.needsPaint = false; });
        return true;
    }
    return false;
}

bool hasWork(const ThreadQueue& queue, HWND filter, UINT low, UINT high)
{
    size_t index = 0;
    HWND paint = nullptr;
    return !queue.sent.empty() || nextMessage(queue, filter, low, high, index, paint) != Found::None;
}

bool validFilter(HWND filter)
{
    return filter == nullptr || filter == reinterpret_cast<HWND>(-1) || WindowTable::instance().exists(filter);
}

bool postTo(ThreadQueue& queue, const MSG& msg, bool input, bool front)
{
    if (front)
        queue.posted.push_front(QueuedMessage{msg, input});
    else
        queue.posted.push_back(QueuedMessage{msg, input});
    WaitHub::instance().notifyAll();
    return true;
}

// Sends to a window of another thread and waits for the answer, answering
// messages sent to this thread meanwhile.
bool sendAcross(DWORD owner, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeout, LRESULT& result)
{
    ThreadQueue& own = currentQueue();
    WaitHub& hub = WaitHub::instance();
    auto lock = hub.lock();
    ThreadQueue* target = queueOf(owner);
    if (target == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    auto sent = std::make_shared<SentMessage>(SentMessage{hWnd, message, wParam, lParam});
    target->sent.push_back(sent);
    hub.notifyAll();
    const int64_t deadline = hub.deadlineAfter(timeout);
    for (;;) {
        answerSentMessages(lock, own);
        if (hub.waitUntil(lock, deadline, [&] { return sent->done || !own.sent.empty(); })) {
            if (!sent->done)
                continue;
            result = sent->result;
            return true;
        }
        if (sent->done) {
            result = sent->result;
            return true;
        }
        if (!sent->started) {
            if (ThreadQueue* stillThere = queueOf(owner))
                std::erase(stillThere->sent, sent);
        }
        SetLastError(ERROR_TIMEOUT);
        return false;
    }
}

} // namespace

ThreadQueue& currentQueue()
{
    if (!currentOwner.queue) {
        auto queue = std::make_shared<ThreadQueue>();
        queue->thread = GetCurrentThreadId();
        WaitHub& hub = WaitHub::instance();
        const auto lock = hub.lock();
        queues()[queue->thread] = queue;
        currentOwner.queue = std::move(queue);
    }
    return *currentOwner.queue;
}

bool postToWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, bool input, bool front)
{
    DWORD thread = 0;
    if (hWnd == nullptr) {
        thread = currentQueue().thread;
    } else {
        const auto window = WindowTable::instance().find(hWnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
        thread = window->thread;
    }
    const MSG msg = makeMessage(hWnd, message, wParam, lParam);
    WaitHub& hub = WaitHub::instance();
    const auto lock = hub.lock();
    ThreadQueue* queue = queueOf(thread);
    if (queue == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return postTo(*queue, msg, input, front);
}

LRESULT deliver(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto window = WindowTable::instance().find(hWnd);
    if (!window)
        return 0;
    if (window->wnd != nullptr)
        return window->wnd->WindowProc(message, wParam, lParam);
    return window->windowClass->proc(hWnd, message, wParam, lParam);
}

void discardMessagesOf(HWND hWnd)
{
    WaitHub& hub = WaitHub::instance();
    const auto lock = hub.lock();
    for (auto& [thread, queue] : queues())
        std::erase_if(queue->posted, [&](const QueuedMessage& q) { return q.msg.hwnd == hWnd; });
}

void wakeQueues()
{
    WaitHub& hub = WaitHub::instance();
    const auto lock = hub.lock();
    hub.notifyAll();
}

} // namespace platform::detail

using namespace platform::detail;

BOOL GetMessage(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax)
{
    if (msg == nullptr || !validFilter(hWnd)) {
        SetLastError(msg == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    ThreadQueue& queue = currentQueue();
    WaitHub& hub = WaitHub::instance();
    auto lock = hub.lock();
    while (!takeMessage(lock, queue, msg, hWnd, filterMin, filterMax, true))
        hub.waitUntil(lock, kNoDeadline, [&] { return hasWork(queue, hWnd, filterMin, filterMax); });
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (msg == nullptr || !validFilter(hWnd)) {
        SetLastError(msg == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    ThreadQueue& queue = currentQueue();
    auto lock = WaitHub::instance().lock();
    return takeMessage(lock, queue, msg, hWnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WaitMessage()
{
    ThreadQueue& queue = currentQueue();
    WaitHub& hub = WaitHub::instance();
    auto lock = hub.lock();
    for (;;) {
        answerSentMessages(lock, queue);
        if (hasWork(queue, nullptr, 0, 0))
            return TRUE;
        hub.waitUntil(lock, kNoDeadline, [&] { return hasWork(queue, nullptr, 0, 0); });
    }
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return postToWindow(hWnd, message, wParam, lParam, false) ? TRUE : FALSE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    const MSG msg = makeMessage(nullptr, message, wParam, lParam);
    WaitHub& hub = WaitHub::instance();
    const auto lock = hub.lock();
    ThreadQueue* queue = queueOf(threadId);
    if (queue == nullptr) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return postTo(*queue, msg, false, false) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode)
{
    ThreadQueue& queue = currentQueue();
    WaitHub& hub = WaitHub::instance();
    const auto lock = hub.lock();
    queue.quitPending = true;
    queue.quitCode = exitCode;
    hub.notifyAll();
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    uintptr_t result = 0;
    SendMessageTimeout(hWnd, message, wParam, lParam, SMTO_NORMAL, INFINITE, &result);
    return static_cast<LRESULT>(result);
}

LRESULT SendMessageTimeout(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT /*flags*/, UINT timeout,
                           uintptr_t* result)
{
    if (isRemoteWindow(hWnd))
        return sendToRemoteWindow(hWnd, message, lParam, timeout, result);
    const auto window = WindowTable::instance().find(hWnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LRESULT answer = 0;
    if (window->thread == GetCurrentThreadId()) {
        answer = deliver(hWnd, message, wParam, lParam);
    } else if (!sendAcross(window->thread, hWnd, message, wParam, lParam, timeout, answer)) {
        return 0;
    }
    if (result != nullptr)
        *result = static_cast<uintptr_t>(answer);
    return 1;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (msg == nullptr)
        return 0;
    if (msg->hwnd == nullptr) {
        takeClipboardLoss(*msg);
        return 0;
    }
    if (takeFileDrop(*msg) || takeSizing(*msg))
        return 0;
    return deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc == nullptr ? 0 : proc(hWnd, message, wParam, lParam);
}
