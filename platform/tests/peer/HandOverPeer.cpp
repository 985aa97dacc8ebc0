// The second instance in the single-instance tests: takes the mutex, finds
// the first instance's window and hands it a record.
//
//   HandOverPeer <mutex> <class> <dwData> <text> <expected answer>
//
// The record's bytes are the text with its terminating NUL. Exit codes: 0
// handed over and answered as expected, 10 the mutex was not taken before,
// 11 no window found, 12 the send failed, 13 another answer, 14 restoring or
// activating failed, 2 bad usage.

#include <platform/MessageQueue.h>
#include <platform/SingleInstance.h>
#include <platform/Window.h>

#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 6)
        return 2;
    const std::unique_ptr<void, decltype(&CloseHandle)> mutex(CreateMutex(nullptr, TRUE, argv[1]), &CloseHandle);
    if (mutex == nullptr || GetLastError() != ERROR_ALREADY_EXISTS)
        return 10;
    const HWND first = FindWindow(argv[2], nullptr);
    if (first == nullptr)
        return 11;
    if (IsIconic(first))
        ShowWindow(first, SW_RESTORE);
    if (IsIconic(first) || !SetForegroundWindow(first))
        return 14;
    COPYDATASTRUCT record{std::strtoull(argv[3], nullptr, 0), static_cast<DWORD>(std::strlen(argv[4]) + 1), argv[4]};
    uintptr_t answer = 0;
    if (SendMessageTimeout(first, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record), SMTO_NORMAL,
                           platform::kHandOverTimeoutMs, &answer) == 0)
        return 12;
    return answer == std::strtoull(argv[5], nullptr, 0) ? 0 : 13;
}
