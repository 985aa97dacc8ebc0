// Kernel objects behind HANDLE values: events, threads, open files and
// searches all derive from KernelObject, so one CloseHandle ends any of them.
#pragma once

#include <platform/WinTypes.h>

namespace platform {

class KernelObject {
public:
    KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;
    virtual ~KernelObject() = default;
};

inline HANDLE toHandle(KernelObject* object) { return static_cast<HANDLE>(object); }

// The object behind `handle`, or nullptr for a null or invalid handle.
inline KernelObject* fromHandle(HANDLE handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return nullptr;
    return static_cast<KernelObject*>(handle);
}

} // namespace platform

// Destroys the object; FALSE (ERROR_INVALID_HANDLE) for a null or invalid handle.
BOOL CloseHandle(HANDLE handle);
