// MFC worker threads: AfxBeginThread starts a procedure on a new thread and
// hands back its CWinThread. As in MFC, the CWinThread deletes itself (and
// closes m_hThread) once the procedure has returned, unless m_bAutoDelete was
// cleared; to clear it safely, start the thread with CREATE_SUSPENDED and call
// ResumeThread afterwards. m_hThread becomes signalled when the thread ends.
//
// Priorities are recorded and reported back but otherwise ignored: Linux
// gives unprivileged processes no way to raise a thread above normal, and the
// engine's threads only ever ask for small differences.
#pragma once

#include <platform/CObject.h>
#include <platform/WinTypes.h>

using AFX_THREADPROC = UINT (*)(LPVOID);

constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

constexpr DWORD CREATE_SUSPENDED = 0x00000004;

class CWinThread : public CObject {
public:
    ~CWinThread() override;

    // Starts a thread created with CREATE_SUSPENDED. Answers the previous
    // suspend count (1, then 0), or 0xFFFFFFFF for a thread handle gone bad.
    DWORD ResumeThread();
    BOOL SetThreadPriority(int priority);
    int GetThreadPriority();

    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE;

private:
    friend CWinThread* AfxBeginThread(AFX_THREADPROC, LPVOID, int, UINT, DWORD, void*);
    CWinThread(AFX_THREADPROC proc, LPVOID param);

    AFX_THREADPROC m_proc;
    LPVOID m_param;
};

// The stack size and security arguments are accepted and ignored (threads get
// the default stack). nullptr for a null procedure or an unknown priority.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD flags = 0, void* security = nullptr);

BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);

// A process-wide number for the calling thread, never 0, never reused.
DWORD GetCurrentThreadId();
