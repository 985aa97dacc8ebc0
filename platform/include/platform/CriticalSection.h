// Critical sections: MFC's CCriticalSection and the Win32 CRITICAL_SECTION
// functions. Both are re-entrant for the owning thread, as on Windows.
#pragma once

#include <mutex>

struct CRITICAL_SECTION {
    std::recursive_mutex mutex;
};

inline void InitializeCriticalSection(CRITICAL_SECTION*) {}
inline void DeleteCriticalSection(CRITICAL_SECTION*) {}
inline void EnterCriticalSection(CRITICAL_SECTION* section) { section->mutex.lock(); }
inline void LeaveCriticalSection(CRITICAL_SECTION* section) { section->mutex.unlock(); }
inline bool TryEnterCriticalSection(CRITICAL_SECTION* section) { return section->mutex.try_lock(); }

class CCriticalSection {
public:
    CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    bool Lock() { m_mutex.lock(); return true; }
    bool Unlock() { m_mutex.unlock(); return true; }

    // Lets std::lock_guard and std::unique_lock hold a CCriticalSection.
    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }
    bool try_lock() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};
