#include <platform/Handle.h>

BOOL CloseHandle(HANDLE handle)
{
    platform::KernelObject* object = platform::fromHandle(handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete object;
    return TRUE;
}
