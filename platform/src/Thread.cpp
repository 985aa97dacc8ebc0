/*
 * Runs thread procedures on detached std::threads and presents each one as a handle, an id and a
 * priority. AfxBeginThread checks its arguments, creates the CWinThread with its ThreadObject,
 * stores the priority and calls ResumeThread unless CREATE_SUSPENDED is given. The new thread
 * records its id, runs the procedure, signals the state under the wait hub's lock and then deletes
 * the CWinThread if m_bAutoDelete is set.
 */
#include <platform/Thread.h>

#include "WaitHub.h"

#include <atomic>
#include <system_error>
#include <thread>

using platform::detail::Waitable;
using platform::detail::WaitHub;

namespace {

constexpr DWORD kResumeFailed = 0xFFFFFFFF;

// The kernel object behind m_hThread: signalled once the procedure returned.
class ThreadObject final : public Waitable {
public:
    ThreadObject() : Waitable(false, false) {}

    std::atomic<int> priority{THREAD_PRIORITY_NORMAL};
    bool started = false;  // touched only by the CWinThread's owner
};

std::atomic<DWORD> nextThreadId{1};
// Zero means no id yet; real ids start at 1. ResumeThread's threads take the CWinThread's id,
// others draw one in GetCurrentThreadId.
thread_local DWORD currentThreadId = 0;

DWORD newThreadId() { return nextThreadId.fetch_add(1, std::memory_order_relaxed); }

bool isThreadPriority(int priority)
{
    switch (priority) {
    case THREAD_PRIORITY_IDLE:
    case THREAD_PRIORITY_LOWEST:
    case THREAD_PRIORITY_BELOW_NORMAL:
    case THREAD_PRIORITY_NORMAL:
    case THREAD_PRIORITY_ABOVE_NORMAL:
    case THREAD_PRIORITY_HIGHEST:
    case THREAD_PRIORITY_TIME_CRITICAL:
        return true;
    default:
        return false;
    }
}

// Null for a handle to another kind of kernel object, which callers report as an invalid handle.
ThreadObject* threadFromHandle(HANDLE handle)
{
    return dynamic_cast<ThreadObject*>(platform::fromHandle(handle));
}

} // namespace

CWinThread::CWinThread(AFX_THREADPROC proc, LPVOID param)
    : m_hThread(platform::toHandle(new ThreadObject)), m_nThreadID(newThreadId()), m_proc(proc), m_param(param)
{
}

CWinThread::~CWinThread() { CloseHandle(m_hThread); }

DWORD CWinThread::ResumeThread()
{
    ThreadObject* object = threadFromHandle(m_hThread);
    if (object == nullptr)
        return kResumeFailed;
    // The result follows the previous suspend count: 1 from the call that starts the thread, 0
    // once it has been started.
    if (object->started)
        return 0;
    // The signal state is held by shared_ptr, so it outlives a closed handle; the CWinThread
    // itself must live until m_bAutoDelete has been read.
    auto body = [thread = this, proc = m_proc, param = m_param, id = m_nThreadID, state = object->signalState()] {
        currentThreadId = id;
        proc(param);
        // Read before signalling: once the handle is signalled, an owner that
        // cleared m_bAutoDelete may delete the CWinThread at any moment.
        const bool autoDelete = thread->m_bAutoDelete != FALSE;
        {
            WaitHub& hub = WaitHub::instance();
            const auto lock = hub.lock();
            state->signalled = true;
            hub.notifyAll();
        }
        if (autoDelete)
            delete thread;
    };
    // Marked first: an auto-deleting thread may be gone by the time the
    // std::thread constructor returns.
    object->started = true;
    try {
        std::thread(std::move(body)).detach();
    } catch (const std::system_error&) {
        // Undone so that a later ResumeThread can try again; the body never ran, so the caller
        // still owns the CWinThread.
        object->started = false;
        return kResumeFailed;
    }
    return 1;
}

BOOL CWinThread::SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }
int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority, UINT, DWORD flags, void*)
{
    if (proc == nullptr || !isThreadPriority(priority)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* thread = new CWinThread(proc, param);
    // Stored before the start, because an auto-deleting thread may have destroyed the CWinThread
    // when ResumeThread returns.
    threadFromHandle(thread->m_hThread)->priority = priority;
    if ((flags & CREATE_SUSPENDED) == 0 && thread->ResumeThread() == kResumeFailed) {
        delete thread;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return thread;
}

BOOL SetThreadPriority(HANDLE thread, int priority)
{
    ThreadObject* object = threadFromHandle(thread);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!isThreadPriority(priority)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    object->priority = priority;
    return TRUE;
}

int GetThreadPriority(HANDLE thread)
{
    ThreadObject* object = threadFromHandle(thread);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    return object->priority;
}

DWORD GetCurrentThreadId()
{
    if (currentThreadId == 0)
        currentThreadId = newThreadId();
    return currentThreadId;
}
