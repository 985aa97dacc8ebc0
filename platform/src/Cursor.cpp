#include <platform/Cursor.h>

#include <platform/Window.h>

#include "InputState.h"
#include "WindowBackend.h"
#include "WindowTable.h"

#include <array>
#include <mutex>

using namespace platform::detail;

namespace {

constexpr std::array<uintptr_t, 9> kSystemCursors = {32512, 32513, 32514, 32515, 32516, 32646, 32648, 32649, 32650};

// A system cursor's handle points at its slot in this table.
std::array<char, kSystemCursors.size()> cursorSlots;

struct PointerState {
    std::mutex mutex;
    HCURSOR cursor = nullptr;
    HWND capture = nullptr;
    POINT position{};
};

PointerState& pointer()
{
    static PointerState* state = new PointerState;
    return *state;
}

} // namespace

namespace platform {

uintptr_t systemCursorId(HCURSOR cursor)
{
    for (size_t i = 0; i < kSystemCursors.size(); ++i) {
        if (cursor == reinterpret_cast<HCURSOR>(&cursorSlots[i]))
            return kSystemCursors[i];
    }
    return 0;
}

} // namespace platform

namespace platform::detail {

HWND currentCapture()
{
    PointerState& state = pointer();
    const std::lock_guard lock(state.mutex);
    return state.capture;
}

POINT cursorPosition()
{
    PointerState& state = pointer();
    const std::lock_guard lock(state.mutex);
    return state.position;
}

void setCursorPosition(POINT position)
{
    PointerState& state = pointer();
    const std::lock_guard lock(state.mutex);
    state.position = position;
}

} // namespace platform::detail

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR cursorName)
{
    if (instance == nullptr) {
        const auto id = reinterpret_cast<uintptr_t>(cursorName);
        for (size_t i = 0; i < kSystemCursors.size(); ++i) {
            if (kSystemCursors[i] == id)
                return reinterpret_cast<HCURSOR>(&cursorSlots[i]);
        }
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    PointerState& state = pointer();
    HCURSOR previous = nullptr;
    {
        const std::lock_guard lock(state.mutex);
        previous = state.cursor;
        state.cursor = cursor;
    }
    if (previous != cursor)
        windowBackend().cursorSet(cursor);
    return previous;
}

HCURSOR GetCursor()
{
    PointerState& state = pointer();
    const std::lock_guard lock(state.mutex);
    return state.cursor;
}

HWND SetCapture(HWND hWnd)
{
    if (!IsWindow(hWnd))
        return nullptr;
    PointerState& state = pointer();
    HWND previous = nullptr;
    {
        const std::lock_guard lock(state.mutex);
        previous = state.capture;
        state.capture = hWnd;
    }
    windowBackend().captureSet(hWnd);
    return previous;
}

BOOL ReleaseCapture()
{
    PointerState& state = pointer();
    {
        const std::lock_guard lock(state.mutex);
        state.capture = nullptr;
    }
    windowBackend().captureSet(nullptr);
    return TRUE;
}

HWND GetCapture()
{
    return currentCapture();
}

BOOL GetCursorPos(POINT* point)
{
    if (point == nullptr)
        return FALSE;
    *point = cursorPosition();
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, POINT* point)
{
    RECT rect{};
    if (point == nullptr || !GetWindowRect(hWnd, &rect))
        return FALSE;
    point->x -= rect.left;
    point->y -= rect.top;
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, POINT* point)
{
    RECT rect{};
    if (point == nullptr || !GetWindowRect(hWnd, &rect))
        return FALSE;
    point->x += rect.left;
    point->y += rect.top;
    return TRUE;
}
