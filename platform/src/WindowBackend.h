// The seam between the window calls and what shows windows. Chosen once per
// process by KULISSE_BACKEND: "headless" keeps no screen at all; "sdl" is
// built only with SDL2 (KULISSE_HAVE_SDL) and falls back to headless without
// it. The window table (WindowTable.h) holds every window's state; a back-end
// only mirrors it on a screen and feeds input back through
// platform/ScriptedInput.h. Calls come from any thread that owns a window;
// a back-end that needs one thread for its screen calls moves them there.
#pragma once

#include "ClipboardRelay.h"
#include <platform/DirectDraw.h>

#include <platform/WinTypes.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::detail {

struct DialogPicture;

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    virtual const char* name() const = 0;
    virtual SIZE screenSize() const = 0;

    virtual void windowCreated(HWND hWnd, const RECT& rect, const std::string& title, DWORD style) = 0;
    virtual void windowDestroyed(HWND hWnd) = 0;
    virtual void windowShown(HWND hWnd, bool visible, bool iconic) = 0;
    virtual void windowPlaced(HWND hWnd, const RECT& rect) = 0;
    // The title is Windows-1252.
    virtual void windowTitled(HWND hWnd, const std::string& title) = 0;
    virtual void windowRaised(HWND hWnd) = 0;
    virtual void cursorSet(HCURSOR cursor) = 0;
    virtual void captureSet(HWND hWnd) = 0;
    // The window shows this picture at its top-left corner (a start
    // dialog); a back-end without a screen has nothing to show.
    virtual void windowPicture(HWND, const DialogPicture&) {}

    // The clipboard. The engine offers formats (the back-end keeps those it
    // can carry, tells clipboardTakenByOther when another owner takes the
    // clipboard) and reads what the clipboard holds now.
    virtual void clipboardOffer(const ClipboardFormats& formats) = 0;
    virtual ClipboardFormats clipboardRead() = 0;
    // A simulated foreign owner takes the clipboard; false without one.
    virtual bool clipboardTakeForeign(const ClipboardFormats&) { return false; }

    // Frames of the DirectDraw-shaped display (platform/src/ddraw/). The
    // defaults are those of a back-end that shows no frames: it grants no
    // full-screen mode, so the display stays in a window.
    //
    // These rectangles of the window's screen image changed, by a blit or a
    // flip.
    virtual void framePresented(HWND, std::span<const RECT>, bool) {}
    // Each rectangle was presented on its own, in order, as by one
    // framePresented per rectangle.
    virtual void framesPresented(HWND hWnd, std::span<const RECT> rects, bool flip)
    {
        for (const RECT& r : rects)
            framePresented(hWnd, {&r, 1}, flip);
    }
    // Shows the window full screen in this mode, or answers why not.
    virtual HRESULT setDisplayMode(HWND, DWORD, DWORD, DWORD, DWORD) { return DDERR_UNSUPPORTEDMODE; }
    virtual void restoreDisplayMode(HWND) {}
    // The 256 entries that an 8-bit screen image is shown through.
    virtual void paletteChanged(HWND, const PALETTEENTRY*) {}
    virtual void windowStyled(HWND, DWORD, DWORD) {}
    // Win32's display counter fell below 0 (hidden) or came back.
    virtual void cursorVisible(bool) {}
    // The desktop's bits per pixel.
    virtual int32_t screenBits() const { return 32; }
};

WindowBackend& windowBackend();

std::unique_ptr<WindowBackend> makeHeadlessBackend();
#ifdef KULISSE_HAVE_SDL
std::unique_ptr<WindowBackend> makeSdlBackend();  // nullptr when SDL cannot start
#endif

} // namespace platform::detail
