// A critical section as a small object: lock() enters, unlock() leaves, and
// the owning thread may enter again. It also satisfies std::lock_guard.
#pragma once

#include <platform/CriticalSection.h>

class ZnLockedClass {
public:
    ZnLockedClass() { InitializeCriticalSection(&m_section); }
    explicit ZnLockedClass(bool locked) : ZnLockedClass()
    {
        if (locked)
            lock();
    }
    ZnLockedClass(const ZnLockedClass&) = delete;
    ZnLockedClass& operator=(const ZnLockedClass&) = delete;
    ~ZnLockedClass() { DeleteCriticalSection(&m_section); }

    void lock() { EnterCriticalSection(&m_section); }
    void unlock() { LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION m_section;
};
