// The default window procedure and the registered window messages.
#include <platform/MessageQueue.h>

#include <platform/Cursor.h>
#include <platform/Window.h>

#include <cctype>
#include <mutex>
#include <string>
#include <unordered_map>

LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_PAINT:
        ValidateRect(hWnd, nullptr);
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(static_cast<uintptr_t>(lParam)) == HTCLIENT) {
            if (const auto cursor = reinterpret_cast<HCURSOR>(GetClassLongPtr(hWnd, GCLP_HCURSOR))) {
                SetCursor(cursor);
                return TRUE;
            }
        }
        return FALSE;
    default:
        return 0;
    }
}

namespace {

constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kRegisteredCount = 0x4000;

UINT hashedNumber(const std::string& upperName)
{
    uint32_t hash = 2166136261u;
    for (const char c : upperName) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return kFirstRegistered + hash % kRegisteredCount;
}

} // namespace

UINT RegisterWindowMessage(LPCSTR name)
{
    if (name == nullptr || name[0] == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    static std::mutex tableMutex;
    static std::unordered_map<std::string, UINT> byName;
    static std::unordered_map<UINT, std::string> byNumber;
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::lock_guard lock(tableMutex);
    if (const auto found = byName.find(upper); found != byName.end())
        return found->second;
    if (byNumber.size() == kRegisteredCount) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    UINT number = hashedNumber(upper);
    while (byNumber.contains(number))
        number = number + 1 == kFirstRegistered + kRegisteredCount ? kFirstRegistered : number + 1;
    byName.emplace(upper, number);
    byNumber.emplace(number, upper);
    return number;
}
