// The SDL2 back-end: every top-level window has an SDL window, made, shown,
// placed and destroyed on the SDL thread; SDL's events there become the
// platform's input calls (platform/ScriptedInput.h), which post the WM_*
// messages to the queue of the thread that owns the window.
#include "../DialogPicture.h"
#include "../FileDropRelay.h"
#include "../WindowBackend.h"
#include "../WindowTable.h"
#include "ScanCodes.h"
#include "SdlBackend.h"
#include "SdlFrames.h"
#include "SdlHandles.h"
#include "SdlMessageSink.h"

#include <cstdlib>
#include "../MessageSinks.h"
#include "SdlThread.h"

#include <platform/Clock.h>
#include <platform/Cursor.h>
#include <platform/Keyboard.h>
#include <platform/MessageBox.h>
#include <platform/ScriptedInput.h>
#include <platform/TextCodec.h>
#include <platform/WinPath.h>
#include <platform/Window.h>

#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::detail {

namespace {

struct SystemCursor {
    uintptr_t id;  // IDC_*
    SDL_SystemCursor sdl;
};

constexpr SystemCursor kSystemCursors[] = {
    {32512, SDL_SYSTEM_CURSOR_ARROW},     // IDC_ARROW
    {32513, SDL_SYSTEM_CURSOR_IBEAM},     // IDC_IBEAM
    {32514, SDL_SYSTEM_CURSOR_WAIT},      // IDC_WAIT
    {32515, SDL_SYSTEM_CURSOR_CROSSHAIR}, // IDC_CROSS
    {32516, SDL_SYSTEM_CURSOR_ARROW},     // IDC_UPARROW: SDL has none
    {32646, SDL_SYSTEM_CURSOR_SIZEALL},   // IDC_SIZEALL
    {32648, SDL_SYSTEM_CURSOR_NO},        // IDC_NO
    {32649, SDL_SYSTEM_CURSOR_HAND},      // IDC_HAND
    {32650, SDL_SYSTEM_CURSOR_WAITARROW}, // IDC_APPSTARTING
};

// The closest SDL cursor; the arrow for cursors that are no system cursor.
SDL_SystemCursor sdlCursorOf(HCURSOR cursor)
{
    const uintptr_t id = systemCursorId(cursor);
    for (const SystemCursor& known : kSystemCursors) {
        if (known.id == id)
            return known.sdl;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

// The size the window really has on the screen: the X server's, where SDL
// runs on X11, else SDL's.
void shownSize(SDL_Window* window, int& width, int& height)
{
    SDL_GetWindowSize(window, &width, &height);
#ifdef KULISSE_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    XWindowAttributes attributes;
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
        XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0) {
        width = attributes.width;
        height = attributes.height;
    }
#endif
}

Uint32 windowFlags(DWORD style)
{
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if ((style & WS_CAPTION) != WS_CAPTION)
        flags |= SDL_WINDOW_BORDERLESS;
    if ((style & WS_THICKFRAME) != 0)
        flags |= SDL_WINDOW_RESIZABLE;
    return flags;
}

DWORD modifierKeyState()
{
    const SDL_Keymod mod = SDL_GetModState();
    DWORD state = 0;
    if ((mod & KMOD_SHIFT) != 0)
        state |= MK_SHIFT;
    if ((mod & KMOD_CTRL) != 0)
        state |= MK_CONTROL;
    return state;
}

class SdlBackend final : public WindowBackend {
public:
    SdlBackend() : m_thread([this](const SDL_Event& event) { handle(event); })
    {
        if (!m_thread.started())
            return;
        m_thread.run([this] {
            SDL_DisplayMode mode;
            if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
                m_screen = {mode.w, mode.h};
                m_screenBits = SDL_BYTESPERPIXEL(mode.format) * 8;
            }
        });
        m_messageSink = std::make_unique<SdlMessageSink>(m_thread, detail::currentMessageSink());
        setMessageSink(m_messageSink.get());
    }

    // Only CF_TEXT crosses: SDL's clipboard holds UTF-8 text and nothing else.
    void clipboardOffer(const ClipboardFormats& formats) override
    {
        std::string text;
        for (const ClipboardFormat& f : formats)
            if (f.format == CF_TEXT && f.hasData)
                text = cp1252ToUtf8(std::string_view(f.bytes.data(), std::strlen(f.bytes.c_str())));
        m_thread.run([&] {
            m_offered = text;
            m_offering = true;
            SDL_SetClipboardText(text.c_str());
        });
    }

    ClipboardFormats clipboardRead() override
    {
        ClipboardFormats formats;
        m_thread.run([&] {
            if (!SDL_HasClipboardText())
                return;
            SdlTextPtr text(SDL_GetClipboardText());
            if (text)
                formats.push_back(ClipboardFormat{CF_TEXT, true, utf8ToCp1252(text.get()) + '\0'});
        });
        return formats;
    }

    bool started() const { return m_thread.started(); }
    void stopThread() { m_thread.stop(); }
    SdlThread& thread() { return m_thread; }

    const char* name() const override { return "sdl"; }
    SIZE screenSize() const override { return m_screen; }

    void windowCreated(HWND hWnd, const RECT& rect, const std::string& title, DWORD style) override
    {
        if ((style & WS_CHILD) != 0)
            return;  // drawn into its parent by the engine
        m_thread.post([=, this, title = cp1252ToUtf8(title)] {
            Uint32 flags = windowFlags(style);
            if ((style & WS_VISIBLE) != 0)
                flags &= ~SDL_WINDOW_HIDDEN;
            if ((style & WS_MINIMIZE) != 0)
                flags |= SDL_WINDOW_MINIMIZED;
            SdlWindowPtr window(SDL_CreateWindow(title.c_str(), rect.left, rect.top, rect.right - rect.left,
                                                 rect.bottom - rect.top, flags));
            if (!window)
                return;
            m_byId[SDL_GetWindowID(window.get())] = hWnd;
            m_windows[hWnd] = std::move(window);
        });
    }

    void windowDestroyed(HWND hWnd) override
    {
        m_thread.post([=, this] {
            const auto found = m_windows.find(hWnd);
            if (found == m_windows.end())
                return;
            m_frames.forget(hWnd);
            m_fullscreen.erase(hWnd);
            m_byId.erase(SDL_GetWindowID(found->second.get()));
            m_drops.erase(hWnd);
            m_pictures.erase(hWnd);
            m_placements.erase(hWnd);
            m_windows.erase(found);
        });
    }

    void windowShown(HWND hWnd, bool visible, bool iconic) override
    {
        onWindow(hWnd, [=, this](SDL_Window* window) {
            if (!visible) {
                SDL_HideWindow(window);
                return;
            }
            SDL_ShowWindow(window);
            if (iconic)
                SDL_MinimizeWindow(window);
            else if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0)
                SDL_RestoreWindow(window);
            drawPicture(hWnd);
        });
    }

    void windowPlaced(HWND hWnd, const RECT& rect) override
    {
        onWindow(hWnd, [=, this](SDL_Window* window) {
            // Full screen covers the desktop whatever the frame's size.
            if (m_fullscreen.contains(hWnd))
                return;
            // Only a change comes back as an event.
            int x = 0;
            int y = 0;
            int width = 0;
            int height = 0;
            SDL_GetWindowPosition(window, &x, &y);
            SDL_GetWindowSize(window, &width, &height);
            Placements& placements = m_placements[hWnd];
            if (x != rect.left || y != rect.top)
                remember(placements.positions, rect.left, rect.top);
            if (width != rect.right - rect.left || height != rect.bottom - rect.top)
                remember(placements.sizes, rect.right - rect.left, rect.bottom - rect.top);
            SDL_SetWindowPosition(window, rect.left, rect.top);
            SDL_SetWindowSize(window, rect.right - rect.left, rect.bottom - rect.top);
            drawPicture(hWnd);
        });
    }

    void windowTitled(HWND hWnd, const std::string& title) override
    {
        onWindow(hWnd, [title = cp1252ToUtf8(title)](SDL_Window* window) {
            SDL_SetWindowTitle(window, title.c_str());
        });
    }

    void windowRaised(HWND hWnd) override
    {
        onWindow(hWnd, [](SDL_Window* window) { SDL_RaiseWindow(window); });
    }

    void cursorSet(HCURSOR cursor) override
    {
        m_thread.post([=, this] {
            if (cursor == nullptr) {
                SDL_ShowCursor(SDL_DISABLE);
                return;
            }
            const SDL_SystemCursor id = sdlCursorOf(cursor);
            SdlCursorPtr& made = m_cursors[id];
            if (!made)
                made.reset(SDL_CreateSystemCursor(id));
            if (made)
                SDL_SetCursor(made.get());
            SDL_ShowCursor(SDL_ENABLE);
        });
    }

    void captureSet(HWND hWnd) override
    {
        m_thread.post([=] { SDL_CaptureMouse(hWnd != nullptr ? SDL_TRUE : SDL_FALSE); });
    }

    void windowPicture(HWND hWnd, const DialogPicture& picture) override
    {
        m_thread.post([=, this] {
            if (m_windows.contains(hWnd)) {
                m_pictures[hWnd] = picture;
                drawPicture(hWnd);
            }
        });
    }

    // Frames of the DirectDraw-shaped display, shown by SdlFrames.
    void framePresented(HWND hWnd, std::span<const RECT> rects, bool) override
    {
        // A presentation that finds the previous one still waiting only adds
        // its rectangles, so a slow screen never queues frames.
        bool first = false;
        {
            const std::lock_guard lock(m_waitingMutex);
            std::vector<RECT>& waiting = m_waitingFrames[hWnd];
            first = waiting.empty();
            waiting.insert(waiting.end(), rects.begin(), rects.end());
        }
        if (!first)
            return;
        m_thread.post([=, this] {
            std::vector<RECT> changed;
            {
                const std::lock_guard lock(m_waitingMutex);
                changed.swap(m_waitingFrames[hWnd]);
            }
            // A dialog keeps its window surface: SDL allows no renderer beside it.
            const auto found = m_windows.find(hWnd);
            if (found != m_windows.end() && !m_pictures.contains(hWnd))
                m_frames.present(hWnd, found->second.get(), changed);
        });
    }

    // Full screen covers the desktop without changing the monitor's mode:
    // a mode is granted when its size fits the desktop and its refresh rate
    // is 0 or the desktop's, and once SDL reports the desktop size within
    // 2 s; the frame is shown scaled.
    HRESULT setDisplayMode(HWND hWnd, DWORD width, DWORD height, DWORD, DWORD refreshRate) override
    {
        HRESULT result = DDERR_UNSUPPORTEDMODE;
        m_thread.run([&] {
            const auto found = m_windows.find(hWnd);
            SDL_DisplayMode desktop;
            if (found == m_windows.end() || SDL_GetDesktopDisplayMode(0, &desktop) != 0)
                return;
            if (width > static_cast<DWORD>(desktop.w) || height > static_cast<DWORD>(desktop.h) ||
                (refreshRate != 0 && refreshRate != static_cast<DWORD>(desktop.refresh_rate)))
                return;
            SDL_Window* window = found->second.get();
            SDL_Rect windowed{};
            SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
            SDL_GetWindowSize(window, &windowed.w, &windowed.h);
            if (m_pictures.contains(hWnd) || !m_frames.attach(hWnd, window) ||
                SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
                return;
            m_fullscreen.insert(hWnd);
            const Uint32 until = SDL_GetTicks() + 2000;
            do {
                SDL_PumpEvents();
                int w = 0;
                int h = 0;
                shownSize(window, w, h);
                if (w == desktop.w && h == desktop.h) {
                    result = DD_OK;
                    return;
                }
                SDL_Delay(10);
            } while (!SDL_TICKS_PASSED(SDL_GetTicks(), until));
            // SDL leaves the window at the desktop's size: put it back.
            SDL_SetWindowFullscreen(window, 0);
            m_fullscreen.erase(hWnd);
            SDL_SetWindowSize(window, windowed.w, windowed.h);
            SDL_SetWindowPosition(window, windowed.x, windowed.y);
        });
        return result;
    }

    void restoreDisplayMode(HWND hWnd) override
    {
        m_thread.run([&] {
            const auto found = m_windows.find(hWnd);
            if (found != m_windows.end() && m_fullscreen.erase(hWnd) != 0)
                SDL_SetWindowFullscreen(found->second.get(), 0);
        });
    }

    void paletteChanged(HWND hWnd, const PALETTEENTRY*) override
    {
        onWindow(hWnd, [=, this](SDL_Window* window) {
            if (m_frames.showsFrames(hWnd))
                m_frames.redraw(hWnd, window);
        });
    }

    void windowStyled(HWND hWnd, DWORD style, DWORD exStyle) override
    {
        onWindow(hWnd, [=](SDL_Window* window) {
            SDL_SetWindowBordered(window, (style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
            SDL_SetWindowResizable(window, (style & WS_THICKFRAME) != 0 ? SDL_TRUE : SDL_FALSE);
            SDL_SetWindowAlwaysOnTop(window, (exStyle & WS_EX_TOPMOST) != 0 ? SDL_TRUE : SDL_FALSE);
        });
    }

    void cursorVisible(bool visible) override
    {
        m_thread.post([=] { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); });
    }

    int32_t screenBits() const override { return m_screenBits; }

    Uint32 sdlWindowId(HWND hWnd)
    {
        Uint32 id = 0;
        m_thread.run([&] {
            const auto found = m_windows.find(hWnd);
            if (found != m_windows.end())
                id = SDL_GetWindowID(found->second.get());
        });
        return id;
    }

private:
    template <typename Action>
    void onWindow(HWND hWnd, Action action)
    {
        m_thread.post([=, this] {
            const auto found = m_windows.find(hWnd);
            if (found != m_windows.end())
                action(found->second.get());
        });
    }

    // The positions and sizes the platform asked SDL for whose events have
    // not come yet: their events are no news, however late they come. SDL
    // sends no event for a request that changes nothing, so a request
    // expires after 1 s (or when a later one is echoed): a genuine move back
    // to that place later is news again.
    struct Request {
        int first;
        int second;
        DWORD asked;  // GetTickCount
    };
    struct Placements {
        std::deque<Request> positions;
        std::deque<Request> sizes;
    };
    static constexpr size_t kRememberedPlacements = 8;
    static constexpr DWORD kRequestLifetime = 1000;

    static void remember(std::deque<Request>& asked, int first, int second)
    {
        if (asked.size() == kRememberedPlacements)
            asked.pop_front();
        asked.push_back(Request{first, second, GetTickCount()});
    }

    // Whether an event reports what the platform asked for; forgets that
    // request and the ones before it.
    static bool isEcho(std::deque<Request>& asked, int first, int second)
    {
        const DWORD now = GetTickCount();
        while (!asked.empty() && now - asked.front().asked > kRequestLifetime)
            asked.pop_front();
        const auto found = std::find_if(asked.begin(), asked.end(),
                                        [&](const Request& r) { return r.first == first && r.second == second; });
        if (found == asked.end())
            return false;
        asked.erase(asked.begin(), found + 1);
        return true;
    }

    // A picture window is drawn here, on black, without the engine.
    void drawPicture(HWND hWnd)
    {
        const auto picture = m_pictures.find(hWnd);
        const auto window = m_windows.find(hWnd);
        if (picture == m_pictures.end() || window == m_windows.end())
            return;
        SDL_Window* sdlWindow = window->second.get();
        if ((SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_SHOWN) == 0)
            return;
        SDL_Surface* target = SDL_GetWindowSurface(sdlWindow);
        if (target == nullptr)
            return;
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        DialogPicture& shown = picture->second;
        if (!shown.pixels.empty()) {
            const SurfacePtr source(SDL_CreateRGBSurfaceWithFormatFrom(
                shown.pixels.data(), shown.width, shown.height, 32,
                shown.width * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888));
            if (source) {
                SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE);
                SDL_BlitSurface(source.get(), nullptr, target, nullptr);
            }
        }
        SDL_UpdateWindowSurface(sdlWindow);
    }

    // The window an event names; a drop pushed without a window goes to the
    // window under the mouse.
    HWND windowOf(Uint32 id) const
    {
        if (id == 0) {
            SDL_Window* focus = SDL_GetMouseFocus();
            if (focus == nullptr)
                focus = SDL_GetKeyboardFocus();
            id = focus != nullptr ? SDL_GetWindowID(focus) : 0;
        }
        const auto found = m_byId.find(id);
        return found != m_byId.end() ? found->second : nullptr;
    }

    void handle(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_MOUSEMOTION:
            if (const HWND hWnd = windowOf(event.motion.windowID))
                inputMouseMove(hWnd, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseButton(event.button);
            break;
        case SDL_MOUSEWHEEL:
            mouseWheel(event.wheel);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const HWND hWnd = windowOf(event.key.windowID)) {
                if (const UINT scanCode = set1ScanCode(event.key.keysym.scancode))
                    inputKey(hWnd, scanCode, event.type == SDL_KEYDOWN);
            }
            break;
        case SDL_WINDOWEVENT:
            windowEvent(event.window);
            break;
        case SDL_DROPBEGIN:
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
        case SDL_DROPCOMPLETE:
            drop(event.drop);
            break;
        case SDL_CLIPBOARDUPDATE:
            clipboardUpdate();
            break;
        default:
            break;
        }
    }

    void mouseButton(const SDL_MouseButtonEvent& event)
    {
        const HWND hWnd = windowOf(event.windowID);
        if (hWnd == nullptr)
            return;
        MouseButton button;
        switch (event.button) {
        case SDL_BUTTON_LEFT:
            button = MouseButton::Left;
            break;
        case SDL_BUTTON_RIGHT:
            button = MouseButton::Right;
            break;
        case SDL_BUTTON_MIDDLE:
            button = MouseButton::Middle;
            break;
        default:
            return;
        }
        inputMouseButton(hWnd, button, event.state == SDL_PRESSED, event.x, event.y);
    }

    void mouseWheel(const SDL_MouseWheelEvent& event)
    {
        // Smooth wheels turn by fractions of a notch: WHEEL_DELTA is one notch.
        const float notches = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.preciseY : event.preciseY;
        const auto delta = static_cast<int>(std::lround(notches * WHEEL_DELTA));
        const HWND hWnd = windowOf(event.windowID);
        if (hWnd != nullptr && delta != 0)
            inputMouseWheel(hWnd, delta);
    }

    void windowEvent(const SDL_WindowEvent& event)
    {
        const HWND hWnd = windowOf(event.windowID);
        if (hWnd == nullptr)
            return;
        switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Full screen keeps the frame's size: only the scaling changes.
            if (m_fullscreen.contains(hWnd)) {
                if (const auto found = m_windows.find(hWnd); found != m_windows.end())
                    m_frames.redraw(hWnd, found->second.get());
                break;
            }
            if (!isEcho(m_placements[hWnd].sizes, event.data1, event.data2)) {
                if (const auto window = WindowTable::instance().find(hWnd);
                    window && (window->rect.right - window->rect.left != event.data1 ||
                               window->rect.bottom - window->rect.top != event.data2))
                    inputWindowResized(hWnd, event.data1, event.data2);
            }
            break;
        case SDL_WINDOWEVENT_MOVED:
            if (m_fullscreen.contains(hWnd))
                break;
            if (!isEcho(m_placements[hWnd].positions, event.data1, event.data2)) {
                if (const auto window = WindowTable::instance().find(hWnd);
                    window && (window->rect.left != event.data1 || window->rect.top != event.data2))
                    inputWindowMoved(hWnd, event.data1, event.data2);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            inputWindowActivated(hWnd, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            inputWindowActivated(hWnd, false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            inputWindowMinimized(hWnd, true);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            inputWindowMaximized(hWnd, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (IsIconic(hWnd))
                inputWindowMinimized(hWnd, false);
            else if (IsZoomed(hWnd))
                inputWindowMaximized(hWnd, false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            inputWindowCloseRequested(hWnd);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // Frames are drawn again without the engine.
            if (const auto found = m_windows.find(hWnd); found != m_windows.end() && m_frames.showsFrames(hWnd))
                m_frames.redraw(hWnd, found->second.get());
            drawPicture(hWnd);
            inputWindowExposed(hWnd);
            break;
        default:
            break;
        }
    }

    // SDL reports a drop as begin, one event per file and complete, with no
    // position while dragging: the whole drag is delivered at completion,
    // at the mouse position then.
    void drop(const SDL_DropEvent& event)
    {
        const SdlTextPtr file(event.file);
        const HWND hWnd = windowOf(event.windowID);
        if (hWnd == nullptr)
            return;
        if (event.type == SDL_DROPBEGIN) {
            m_drops[hWnd].clear();
        } else if (event.type == SDL_DROPFILE && file) {
            std::string windowsForm;
            if (windowsPath(file.get(), windowsForm))
                m_drops[hWnd].push_back(std::move(windowsForm));
        } else if (event.type == SDL_DROPCOMPLETE) {
            std::vector<std::string> files = std::move(m_drops[hWnd]);
            m_drops.erase(hWnd);
            if (!files.empty())
                postFileDrop(hWnd, std::move(files), clientMousePosition(hWnd), modifierKeyState());
        }
    }

    POINT clientMousePosition(HWND hWnd) const
    {
        int x = 0;
        int y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        int left = 0;
        int top = 0;
        if (const auto found = m_windows.find(hWnd); found != m_windows.end())
            SDL_GetWindowPosition(found->second.get(), &left, &top);
        return {x - left, y - top};
    }

    // Another owner took the clipboard when its text is not the one offered.
    void clipboardUpdate()
    {
        if (!m_offering)
            return;
        SdlTextPtr text(SDL_GetClipboardText());
        if (text && m_offered == text.get())
            return;
        m_offering = false;
        clipboardTakenByOther();
    }

    SIZE m_screen{1024, 768};
    // The text last put on the clipboard, while we own it (SDL thread only).
    std::string m_offered;
    bool m_offering = false;
    std::unique_ptr<SdlMessageSink> m_messageSink;
    // Used on the SDL thread only.
    std::unordered_map<HWND, SdlWindowPtr> m_windows;
    std::unordered_map<Uint32, HWND> m_byId;
    std::unordered_map<HWND, std::vector<std::string>> m_drops;
    std::unordered_map<int, SdlCursorPtr> m_cursors;
    std::unordered_map<HWND, DialogPicture> m_pictures;
    std::unordered_map<HWND, Placements> m_placements;
    SdlFrames m_frames;
    std::unordered_set<HWND> m_fullscreen;
    int32_t m_screenBits = 32;
    // Rectangles presented and not yet shown, from the engine's threads.
    std::mutex m_waitingMutex;
    std::unordered_map<HWND, std::vector<RECT>> m_waitingFrames;
    // Last: made once the tables exist, stopped before they go.
    SdlThread m_thread;
};

SdlBackend* theSdlBackend = nullptr;

} // namespace

std::unique_ptr<WindowBackend> makeSdlBackend()
{
    auto backend = std::make_unique<SdlBackend>();
    if (!backend->started())
        return nullptr;
    theSdlBackend = backend.get();
    // The back-end is never destroyed (windows of detached threads may
    // outlive static destruction), but SDL must not run while the process
    // exits.
    std::atexit([] { theSdlBackend->stopThread(); });
    return backend;
}

Uint32 sdlWindowId(HWND hWnd)
{
    windowBackend();
    return theSdlBackend != nullptr ? theSdlBackend->sdlWindowId(hWnd) : 0;
}

SdlThread* sdlThread()
{
    windowBackend();
    return theSdlBackend != nullptr ? &theSdlBackend->thread() : nullptr;
}

} // namespace platform::detail
