// Set-up and modes of the DirectDraw display: the window state, the mode
// with its fallbacks, the surfaces, palette and clipper, restart and release.
#include <mediacore/RDisplayDDraw.h>

#include <mediacore/DisplayError.h>
#include <mediacore/DisplayNotify.h>
#include <mediacore/RBitmap.h>
#include <mediacore/RPalette.h>

#include <platform/CWnd.h>
#include <platform/Cursor.h>

#include <algorithm>

namespace {

bool unsupportedMode(HRESULT hr)
{
    return hr == E_NOTIMPL || hr == DDERR_UNSUPPORTEDMODE || hr == DDERR_INVALIDMODE;
}

// The frame's format as the surfaces name it: 5-6-5, 5-5-5, 24-bit or
// 8-bit with a palette; any other depth is refused by CreateSurface.
DDPIXELFORMAT pixelFormatOf(const GfxFormat& format)
{
    DDPIXELFORMAT pf{};
    pf.dwSize = sizeof pf;
    pf.dwFlags = DDPF_RGB;
    pf.dwRGBBitCount = format.getColorDepth();
    if (format.getColorDepth() == 16 && format.getColorBits() == 15) {
        pf.dwRBitMask = 0x7C00;
        pf.dwGBitMask = 0x03E0;
        pf.dwBBitMask = 0x001F;
    } else if (format.getColorDepth() == 16) {
        pf.dwRBitMask = 0xF800;
        pf.dwGBitMask = 0x07E0;
        pf.dwBBitMask = 0x001F;
    } else if (format.getColorDepth() == 24) {
        pf.dwRBitMask = 0x0000FF;
        pf.dwGBitMask = 0x00FF00;
        pf.dwBBitMask = 0xFF0000;
    } else if (format.getColorDepth() == 8) {
        pf.dwFlags |= DDPF_PALETTEINDEXED8;
    }
    return pf;
}

} // namespace

RDisplayDDraw::RDisplayDDraw(int32_t)
{
    format.setColor(16, 16).setStruct(2, 0, 0, 1).setAlign(4);
    PCom<IDirectDraw> object;
    IDirectDraw* created = nullptr;
    HRESULT hr = DirectDrawCreate(nullptr, &created, nullptr);
    if (FAILED(hr)) {
        EMSG("can't open direct draw object: %s", getDXErr(hr).getStr());
        noDirectDraw = true;
        return;
    }
    object.attach(created);
    void* seven = nullptr;
    void* two = nullptr;
    hr = object->QueryInterface(IID_IDirectDraw7, &seven);
    if (SUCCEEDED(hr))
        hr = object->QueryInterface(IID_IDirectDraw2, &two);
    if (FAILED(hr)) {
        EMSG("can't query direct draw7 object: %s", getDXErr(hr).getStr());
        noDirectDraw = true;
    }
    directDraw.attach(static_cast<IDirectDraw7*>(seven));
    directDraw2.attach(static_cast<IDirectDraw2*>(two));
}

RDisplayDDraw::~RDisplayDDraw()
{
    setWindow(nullptr);
    palette = nullptr;
    directDraw2 = nullptr;
    directDraw = nullptr;
}

HWND RDisplayDDraw::hwnd() const
{
    CWnd* wnd = window ? window->getWindow() : nullptr;
    return wnd != nullptr ? wnd->GetSafeHwnd() : nullptr;
}

int32_t RDisplayDDraw::readWindowState() const
{
    const HWND h = hwnd();
    if (h == nullptr)
        return kHidden;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(h, &placement);
    int32_t state = 0;
    if (!IsWindowVisible(h))
        state |= kHidden;
    if (IsIconic(h))
        state |= kMinimized;
    if (IsZoomed(h) || (placement.flags & WPF_RESTORETOMAXIMIZED) != 0)
        state |= kMaximized;
    if (GetForegroundWindow() == h)
        state |= kActive;
    return state;
}

void RDisplayDDraw::saveWindowStyle()
{
    savedStyle = static_cast<DWORD>(GetWindowLongA(hwnd(), GWL_STYLE));
    savedExStyle = static_cast<DWORD>(GetWindowLongA(hwnd(), GWL_EXSTYLE));
}

void RDisplayDDraw::setWindow(int_MyWin* newWindow)
{
    releaseDisplay();
    if (windowCallback) {
        windowCallback->remove();
        windowCallback = nullptr;
    }
    window = newWindow;
    windowState = readWindowState();
    if (!window)
        return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd(), &placement);
    normalRect = placement.rcNormalPosition;
    saveWindowStyle();
    windowCallback = RMemberCallback<RDisplayDDraw>::create(this, &RDisplayDDraw::cbWindow, nullptr, -10);
    window->producer.addCallback(windowCallback);
    restart();
}

void RDisplayDDraw::setFullscreen(bool on)
{
    if (on == fullscreen)
        return;
    if (on && primary) {
        // The window's client area turns black before the mode changes.
        DDBLTFX fx{sizeof(DDBLTFX), 0};
        primary->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    }
    releaseDisplay();
    fullscreen = on;
    if (window)
        saveWindowStyle();
    restart();
    PRBasic<DisplayXNotify> switched(new DisplayXNotify(this, fullscreen));
    int32_t result = 0;
    producer.sendCallback(result, kMsgDisplayFullscreen, switched);
}

void RDisplayDDraw::setDisplayFormat(GfxFormat& newFormat)
{
    if (newFormat == format)
        return;
    releaseDisplay();
    format = newFormat;
    if (directDraw) {
        RPalette* framePalette = format.getPalette();
        if (framePalette == nullptr || format.getColorDepth() > 8) {
            palette = nullptr;
        } else {
            PALETTEENTRY entries[256]{};
            for (uint32_t i = 0; i < 256; ++i) {
                const PalEntry e = framePalette->getEntry(i);
                entries[i] = PALETTEENTRY{e.red, e.green, e.blue, 0x40};
            }
            IDirectDrawPalette* made = nullptr;
            const HRESULT hr = directDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &made, nullptr);
            palette.attach(made);
            if (FAILED(hr))
                EMSG("error creating palette: %s", getDXErr(hr).getStr());
        }
    }
    restart();
}

void RDisplayDDraw::setBaseSize(MSPoint size)
{
    if (size.x == width && size.y == height)
        return;
    releaseDisplay();
    width = size.x;
    height = size.y;
    restart();
    if (hwnd() != nullptr)
        InvalidateRect(hwnd(), nullptr, TRUE);
}

void RDisplayDDraw::setExcludeWin(CWnd* exclude)
{
    DMSG("setExcludeWin\n");
    excludeWin = exclude;
}

void RDisplayDDraw::clearExcludeWin()
{
    DMSG("clearExcludeWin\n");
    excludeWin = nullptr;
}

IDirectDrawSurface7* RDisplayDDraw::getSurface()
{
    if (!window || (windowState & (kHidden | kMinimized)) != 0)
        return nullptr;
    if (backBuffer && !throughWorkingSurface)
        return backBuffer;
    return working;
}

void RDisplayDDraw::restart()
{
    if (!directDraw) {
        broken = true;
        return;
    }
    // A start that succeeds ends an earlier failure.
    broken = false;
    if (initDisplay())
        return;
    if (fullscreen) {
        releaseDisplay();
        fullscreen = false;
        if (initDisplay())
            return;
    }
    releaseDisplay();
    broken = true;
}

bool RDisplayDDraw::initDisplay()
{
    if (!directDraw || !window || (windowState & (kHidden | kMinimized)) != 0)
        return false;
    lock.lock();
    const bool done = fullscreen && (windowState & kActive) != 0 ? initFullscreen() : initWindowMode();
    lock.unlock();
    return done;
}

bool RDisplayDDraw::initWindowMode()
{
    HRESULT hr = directDraw->SetCooperativeLevel(hwnd(), DDSCL_NORMAL);
    if (FAILED(hr)) {
        EMSG("error setting cooperative level: %s", getDXErr(hr).getStr());
        return false;
    }
    if (autosize) {
        RECT rect{normalRect.left, normalRect.top, normalRect.left + width, normalRect.top + height};
        AdjustWindowRectEx(&rect, savedStyle, FALSE, savedExStyle);
        const LONG dx = normalRect.left - rect.left;
        const LONG dy = normalRect.top - rect.top;
        rect = RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(hwnd(), &placement);
        placement.rcNormalPosition = rect;
        placement.showCmd = SW_SHOWNA;
        SetWindowPlacement(hwnd(), &placement);
    }
    if (!createSurfaces())
        return false;
    IDirectDrawClipper* made = nullptr;
    hr = directDraw->CreateClipper(0, &made, nullptr);
    clipper.attach(made);
    if (FAILED(hr)) {
        EMSG("error creating clipper: %s", getDXErr(hr).getStr());
        return false;
    }
    hr = primary->SetClipper(clipper);
    if (FAILED(hr)) {
        EMSG("error attaching clipper: %s", getDXErr(hr).getStr());
        return false;
    }
    hr = clipper->SetHWnd(0, hwnd());
    if (FAILED(hr)) {
        EMSG("error setting clipper window: %s", getDXErr(hr).getStr());
        return false;
    }
    return true;
}

HRESULT RDisplayDDraw::setMode()
{
    const DWORD w = static_cast<DWORD>(width);
    const DWORD h = static_cast<DWORD>(height);
    const DWORD bits = format.getColorDepth();
    HRESULT hr = directDraw->SetDisplayMode(w, h, bits, 75, 0);
    if (unsupportedMode(hr)) {
        DMSG("Using default rate\n");
        hr = directDraw->SetDisplayMode(w, h, bits, 0, 0);
    }
    // The frame keeps its 24 bits: surfaces stay in the frame's format and
    // the screen converts what it shows.
    if (unsupportedMode(hr) && bits == 24) {
        hr = directDraw->SetDisplayMode(w, h, 32, 75, 0);
        if (unsupportedMode(hr)) {
            DMSG("Using 32 bit default rate\n");
            hr = directDraw->SetDisplayMode(w, h, 32, 0, 0);
        }
    }
    if (FAILED(hr))
        EMSG("error changing display mode: %s", getDXErr(hr).getStr());
    return hr;
}

bool RDisplayDDraw::initFullscreen()
{
    windowChanged = true;
    SetWindowLongA(hwnd(), GWL_EXSTYLE, static_cast<LONG>(WS_EX_TOPMOST));
    SetWindowLongA(hwnd(), GWL_STYLE, static_cast<LONG>(WS_VISIBLE));
    const HRESULT hr = directDraw->SetCooperativeLevel(hwnd(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT);
    if (FAILED(hr)) {
        EMSG("error setting cooperative level: %s", getDXErr(hr).getStr());
        return false;
    }
    if (FAILED(setMode()))
        return false;
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, width, height, SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOCOPYBITS);
    if (!createSurfaces())
        return false;
    ShowCursor(FALSE);
    ShowCursor(TRUE);
    if (excludeWin != nullptr && FAILED(directDraw->FlipToGDISurface()))
        EMSG("Flipping to GDI Surface");
    return true;
}

bool RDisplayDDraw::createSurfaces()
{
    const bool flipping = fullscreen && (windowState & kActive) != 0;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (flipping) {
        desc.dwFlags |= DDSD_BACKBUFFERCOUNT | DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        desc.dwBackBufferCount = 1;
        desc.ddpfPixelFormat = pixelFormatOf(format);
    }
    IDirectDrawSurface7* made = nullptr;
    HRESULT hr = directDraw->CreateSurface(&desc, &made, nullptr);
    primary.attach(made);
    if (FAILED(hr)) {
        EMSG("error creating primary surface: %s", getDXErr(hr).getStr());
        return false;
    }
    if (palette) {
        hr = primary->SetPalette(palette);
        if (FAILED(hr))
            EMSG("error setting palette: %s", getDXErr(hr).getStr());
    }
    if (flipping) {
        DDSCAPS2 caps{DDSCAPS_BACKBUFFER, 0, 0, 0};
        IDirectDrawSurface7* back = nullptr;
        hr = primary->GetAttachedSurface(&caps, &back);
        backBuffer.attach(back);
        if (FAILED(hr)) {
            EMSG("error creating primary surface: %s", getDXErr(hr).getStr());
            return false;
        }
        DDSURFACEDESC2 lockDesc{};
        lockDesc.dwSize = sizeof lockDesc;
        hr = backBuffer->Lock(nullptr, &lockDesc, DDLOCK_WAIT | DDLOCK_SURFACEMEMORYPTR, nullptr);
        if (hr == DDERR_SURFACELOST) {
            backBuffer->Restore();
            restored = true;
            hr = backBuffer->Lock(nullptr, &lockDesc, DDLOCK_WAIT | DDLOCK_SURFACEMEMORYPTR, nullptr);
        }
        if (FAILED(hr)) {
            EMSG("error locking/restoring surface: %s", getDXErr(hr).getStr());
            return false;
        }
        auto* line = static_cast<uint8_t*>(lockDesc.lpSurface);
        const size_t lineBytes = static_cast<size_t>(lockDesc.ddpfPixelFormat.dwRGBBitCount / 8) * lockDesc.dwWidth;
        for (DWORD y = 0; y < lockDesc.dwHeight; ++y, line += lockDesc.lPitch)
            std::fill(line, line + lineBytes, uint8_t{0});
        hr = backBuffer->Unlock(nullptr);
        if (FAILED(hr))
            EMSG("error unlocking surface: %s", getDXErr(hr).getStr());
    }
    desc = DDSURFACEDESC2{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddpfPixelFormat = pixelFormatOf(format);
    made = nullptr;
    hr = directDraw->CreateSurface(&desc, &made, nullptr);
    working.attach(made);
    if (FAILED(hr)) {
        EMSG("error creating working surface: %s", getDXErr(hr).getStr());
        return false;
    }
    return true;
}

void RDisplayDDraw::releaseDisplay()
{
    lock.lock();
    workBitmap = nullptr;
    if (primary)
        primary->SetClipper(nullptr);
    clipper = nullptr;
    if (primary)
        primary->SetPalette(nullptr);
    backBuffer = nullptr;
    working = nullptr;
    primary = nullptr;
    if (directDraw) {
        directDraw->RestoreDisplayMode();
        if (hwnd() != nullptr)
            directDraw->SetCooperativeLevel(hwnd(), DDSCL_NORMAL);
    }
    if (windowChanged && hwnd() != nullptr) {
        windowChanged = false;
        SetWindowLongA(hwnd(), GWL_STYLE, static_cast<LONG>(savedStyle));
        SetWindowLongA(hwnd(), GWL_EXSTYLE, static_cast<LONG>(savedExStyle));
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(hwnd(), &placement);
        placement.rcNormalPosition = normalRect;
        SetWindowPlacement(hwnd(), &placement);
        SetWindowPos(hwnd(), nullptr, normalRect.left, normalRect.top, normalRect.right - normalRect.left,
                     normalRect.bottom - normalRect.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    lock.unlock();
}
