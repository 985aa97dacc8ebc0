// Win32 events and the waits on events and thread handles.
//
// Events are kernel objects (CloseHandle ends them). Time-outs are measured
// on the platform clock, so under the manual clock a wait times out only when
// the test advances time past its deadline. Any thread may set, reset or wait.
#pragma once

#include <platform/Handle.h>

constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// A manual-reset event stays signalled until ResetEvent; an auto-reset event
// releases one wait and is reset by it. Only unnamed events exist: a name
// gives nullptr with ERROR_INVALID_PARAMETER.
HANDLE CreateEvent(void* security, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Waits for an event or a thread handle (signalled once the thread has
// ended). WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED with GetLastError()
// ERROR_INVALID_HANDLE.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);

// Wait-any: WAIT_OBJECT_0 + the lowest index of a signalled object (an
// auto-reset event among them is reset), WAIT_TIMEOUT, or WAIT_FAILED.
// Waiting for all objects is not supported and fails with
// ERROR_INVALID_PARAMETER, as does a count of 0 or above MAXIMUM_WAIT_OBJECTS.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds);
