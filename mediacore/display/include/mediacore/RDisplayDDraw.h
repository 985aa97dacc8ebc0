// The display on the DirectDraw-shaped interfaces of the platform. The host
// makes it, joins it to the main window with setWindow, and it shows frames
// in the window (a primary surface clipped to the window and a working
// surface) or full screen (a display mode and a flip chain with one back
// buffer), falling back to the window when a mode cannot be had. All
// surface work runs under one lock, so the display thread and the main
// thread may both call in; window messages arrive on the window's thread.
#pragma once

#include <mediacore/GfxFormat.h>
#include <mediacore/RDisplay.h>

#include <appshell/int_MyWin.h>

#include <corelib/RCallback.h>
#include <corelib/ZnLockedClass.h>

#include <platform/DirectDraw.h>

class CWnd;

class RDisplayDDraw : public RDisplay {
public:
    // The device list stays empty: every index picks the default device.
    explicit RDisplayDDraw(int32_t device = -1);
    ~RDisplayDDraw() override;

    int32_t getType() override { return 3; }
    int32_t getW() override { return width; }
    int32_t getH() override { return height; }
    void setDisplayFormat(GfxFormat& format) override;
    void setBaseSize(MSPoint size) override;
    // Null while a bitmap is out, without a window, while the window is
    // hidden or minimised, or when the surface cannot be locked; the lock
    // is then not kept.
    RBitmap* getBitmap() override;
    using RDisplay::releaseBitmap;
    void releaseBitmap(const MSRect& rect, RRegion* region) override;
    void releaseBitmap(const MSRect& rect) override;
    void releaseBitmap() override;

    void setWindow(int_MyWin* window);
    void setFullscreen(bool on);
    void setAutosize(bool on) { autosize = on; }
    void setExcludeWin(CWnd* window);
    void clearExcludeWin();
    void setZoomFactor(int32_t factor) { zoomFactor = factor; }
    void setMultiThread(bool on) { multiThread = on; }
    // Off: an empty frame sleeps (the root display layer's rule).
    void setNoSleep(bool on) { noSleep = on; }
    bool getNoSleep() const { return noSleep; }

    // The surface frames are drawn into: null without a window or while it
    // is hidden or minimised; the working surface in window mode, the back
    // buffer in full screen.
    IDirectDrawSurface7* getSurface();
    // The DirectDraw object that hosts the surfaces (video streams make
    // theirs on it); null when DirectDraw could not be opened.
    IDirectDraw7* getDirectDraw() const { return directDraw; }

    bool isFullscreen() const { return fullscreen; }
    bool isBroken() const { return broken; }
    bool hasDirectDraw() const { return !noDirectDraw; }
    int32_t getWindowState() const { return windowState; }
    // A surface was restored after a loss since the last frame.
    bool wasRestored() const { return restored; }

    // The window's producer callback (priority -10).
    bool cbWindow(int32_t& result, uint32_t id, RBasic* param, void* user);

    // Bits of the window-state word.
    static constexpr int32_t kHidden = 1;
    static constexpr int32_t kMinimized = 2;
    static constexpr int32_t kMaximized = 4;
    static constexpr int32_t kActive = 8;

private:
    HWND hwnd() const;
    int32_t readWindowState() const;
    void saveWindowStyle();
    void restart();
    bool initDisplay();
    bool initWindowMode();
    bool initFullscreen();
    HRESULT setMode();
    bool createSurfaces();
    void releaseDisplay();
    void present(const MSRect& rect, RRegion* region);
    void paintOutsideFrame();
    void onSize(WPARAM wParam);
    void onActivation(bool active);

    PRBasic<int_MyWin> window;
    PRBasic<RCallback> windowCallback;
    DWORD savedStyle = 0;
    DWORD savedExStyle = 0;
    RECT normalRect{};
    int32_t windowState = kHidden;
    bool autosize = true;
    bool throughWorkingSurface = false;  // full-screen frames use the working surface
    bool keepBackBuffer = false;
    bool multiThread = false;
    bool noSleep = false;
    ZnLockedClass lock;
    GfxFormat format;
    int32_t width = 640;
    int32_t height = 480;
    CWnd* excludeWin = nullptr;
    int32_t zoomFactor = 1;
    PCom<IDirectDraw7> directDraw;
    PCom<IDirectDraw2> directDraw2;
    PCom<IDirectDrawSurface7> primary;
    PCom<IDirectDrawSurface7> backBuffer;
    PCom<IDirectDrawSurface7> working;
    PCom<IDirectDrawPalette> palette;
    PCom<IDirectDrawClipper> clipper;
    PRBasic<RBitmap> workBitmap;
    IDirectDrawSurface7* lockedSurface = nullptr;
    bool locked = false;
    bool fullscreen = false;
    bool windowChanged = false;  // full screen changed style and place of the window
    bool restored = false;
    bool noDirectDraw = false;
    bool broken = false;
};
