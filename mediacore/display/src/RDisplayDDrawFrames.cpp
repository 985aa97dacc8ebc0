// Frames of the DirectDraw display: lending the locked surface as the frame
// bitmap, presenting rectangles, regions or the whole frame, and following
// the window through its messages.
#include <mediacore/RDisplayDDraw.h>

#include <mediacore/DisplayError.h>
#include <mediacore/RBitmap.h>

#include <appshell/MyWinNotify.h>

#include <corelib/RRegion.h>

#include <platform/Window.h>

#include <algorithm>
#include <array>

namespace {

constexpr uintptr_t kTopTimer = 999999;
// Rectangles handed to the platform at once when presenting.
constexpr size_t kPresentBatch = 32;

// Ids that cbWindow hands to the producer as they come, before it looks at what the parameter is.
constexpr uint32_t kForwardedInput[] = {0x01000000, 0x00000000, 0x00000001, 0x00000006, 0x00000002,
                                        0x00000003, 0x00000007, 0x01000003, 0x03000000, 0x03000001,
                                        0x03000002, 0x03000003, 0x03000004};

} // namespace

// Lends the frame: on success the lock stays held until releaseBitmap, so every bitmap returned
// must be matched by one release. On null the lock is already given back and no release is due.
// Asking again while a frame is lent also gives null.
RBitmap* RDisplayDDraw::getBitmap()
{
    lock.lock();
    IDirectDrawSurface7* surface = locked ? nullptr : getSurface();
    if (surface == nullptr) {
        lock.unlock();
        return nullptr;
    }
    // The flag tells of restores since the last frame only.
    restored = false;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    HRESULT hr = surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_SURFACEMEMORYPTR, nullptr);
    if (hr == DDERR_SURFACELOST) {
        surface->Restore();
        restored = true;
        // What the surface held is gone: the next frames redraw everything.
        pendingRedraw = 3;
        hr = surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_SURFACEMEMORYPTR, nullptr);
    }
    if (FAILED(hr)) {
        EMSG(surface == backBuffer ? "error locking/restoring buffer surface: %s"
                                   : "error locking/restoring surface: %s",
             getDXErr(hr).getStr());
        lock.unlock();
        return nullptr;
    }
    locked = true;
    lockedSurface = surface;
    // The surface always has the frame's format, so the frame format
    // describes its pixels. The bitmap of the last frame serves again, with
    // its line table, while nobody else holds it and it is as a new one
    // would be; otherwise a new one.
    if (!workBitmap || workBitmap->refCount() != 1 || workBitmap->isLinked() || !workBitmap->hasNewAttributes())
        workBitmap = new RBitmap();
    workBitmap->setFormat(format);
    workBitmap->setBaseSize(MSPoint(static_cast<LONG>(desc.dwWidth), static_cast<LONG>(desc.dwHeight)));
    // The bitmap points straight into the surface, with lPitch bytes from one line to the next,
    // which can be more than the pixels of a line take. The pointer is good until Unlock, so
    // nothing may draw through the bitmap after releaseBitmap.
    workBitmap->setExternalMemory(static_cast<uint8_t*>(desc.lpSurface), static_cast<uint32_t>(desc.lPitch), nullptr,
                                  0, nullptr, 0);
    return workBitmap;
}

// Unlocks before presenting, because DirectDraw refuses to blit or flip a surface that is still
// locked. The lock taken in getBitmap is given back last, which keeps other threads from taking
// the next frame while this one is being shown.
void RDisplayDDraw::releaseBitmap(const MSRect& rect, RRegion* region)
{
    if (!locked)
        return;
    locked = false;
    const HRESULT hr = lockedSurface->Unlock(nullptr);
    if (FAILED(hr))
        EMSG("error unlocking surface: %s", getDXErr(hr).getStr());
    lockedSurface = nullptr;
    present(rect, region);
    lock.unlock();
}

void RDisplayDDraw::releaseBitmap(const MSRect& rect)
{
    releaseBitmap(rect, nullptr);
}

void RDisplayDDraw::releaseBitmap()
{
    releaseBitmap(MSRect(0, 0, width, height));
}

// Shows the region's rectangles if there is a region, even an empty one, and otherwise rect. A
// flip shows the whole frame however small the rectangles are, so there they merely decide whether
// to flip at all.
void RDisplayDDraw::present(const MSRect& rect, RRegion* region)
{
    if (!primary)
        return;
    // The rectangles are read in place: the region's, or the one rectangle
    // unless it is empty.
    const bool rectShown = rect.x1 < rect.x2 && rect.y1 < rect.y2;
    const LONG count = region != nullptr ? region->getSize() : LONG(rectShown ? 1 : 0);
    const auto rectAt = [&](LONG i) -> RECT {
        return region != nullptr ? static_cast<const RRegion&>(*region)[i] : rect;
    };
    const bool flipping = backBuffer && !throughWorkingSurface;
    if (flipping && excludeWin == nullptr) {
        if (count == 0)
            return;
        HRESULT hr = primary->Flip(nullptr, DDFLIP_WAIT);
        if (FAILED(hr)) {
            EMSG("error flipping surfaces: %s", getDXErr(hr).getStr());
            return;
        }
        // A flip swaps the two surfaces, so the back buffer now holds the frame before this one.
        // Copying the shown picture back lets the next frame draw just what changes; with
        // keepBackBuffer set this copy is left out.
        if (!keepBackBuffer) {
            RECT whole = MSRect(0, 0, width, height);
            hr = backBuffer->Blt(&whole, primary, &whole, DDBLT_WAIT, nullptr);
            if (FAILED(hr))
                EMSG("error blitting surface: %s", getDXErr(hr).getStr());
        }
        return;
    }
    IDirectDrawSurface7* source = flipping ? backBuffer.get() : working.get();
    // The rectangles go in batches, each through one lock of the screen
    // image; a failed blit is answered as alone and the next batch starts
    // after it.
    std::array<RECT, kPresentBatch> batch;
    // With 70 rectangles and no failure the batches hold 32, 32 and 6. If the first batch stops
    // with 5 done, i goes to 5 and then to 6, so the failed rectangle 5 is passed over and the
    // next batch begins at 6.
    for (LONG i = 0; i < count;) {
        const auto size = static_cast<size_t>(std::min<LONG>(count - i, LONG(kPresentBatch)));
        for (size_t k = 0; k < size; ++k)
            batch[k] = rectAt(i + LONG(k));
        HRESULT hr = DD_OK;
        const size_t done = platform::bltInPlace(primary.get(), source, {batch.data(), size}, hr);
        i += LONG(done);
        if (done == size)
            continue;
        ++i;
        if (hr == DDERR_SURFACELOST) {
            primary->Restore();
            restored = true;
            pendingRedraw = 3;
        } else if (FAILED(hr)) {
            EMSG(flipping ? "error blitting from doublebuffer to primary: %s" : "error blitting surface: %s",
                 getDXErr(hr).getStr());
        }
    }
}

// Fills the client area beyond the frame with two strips that do not overlap. For an 800 x 600
// frame in a 1000 x 700 client area, right covers x 800 to 1000 over the full height and below
// covers x 0 to 800, y 600 to 700. A strip that comes out empty is skipped.
void RDisplayDDraw::paintOutsideFrame()
{
    RECT client{};
    GetClientRect(hwnd(), &client);
    // Windows keeps sending WM_PAINT until the area is validated, and no BeginPaint does it here,
    // so this comes before the early return.
    ValidateRect(hwnd(), nullptr);
    if (!primary)
        return;
    // Palette-relative black is pixel value 0 in every frame format.
    DDBLTFX fx{sizeof(DDBLTFX), 0};
    RECT right{width, 0, client.right, client.bottom};
    RECT below{0, height, std::min<LONG>(width, client.right), client.bottom};
    for (RECT* strip : {&right, &below}) {
        if (strip->left < strip->right && strip->top < strip->bottom)
            primary->Blt(strip, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    }
}

// Works out the state bits anew from the message and the window's visibility, then compares shown
// with not shown. Minimizing a shown window releases the display, and becoming shown again
// restarts it; hiding without minimizing releases nothing. In fullscreen the maximized bit keeps
// its value.
void RDisplayDDraw::onSize(WPARAM wParam)
{
    const int32_t before = windowState;
    int32_t after = before & ~(kMinimized | kHidden);
    if (wParam == SIZE_MINIMIZED)
        after |= kMinimized;
    if (!fullscreen) {
        after &= ~kMaximized;
        if (wParam == SIZE_MAXIMIZED || wParam == SIZE_MAXSHOW)
            after |= kMaximized;
    }
    if (!IsWindowVisible(hwnd()))
        after |= kHidden;
    windowState = after;
    if (after != before) {
        const auto bit = [](int32_t state, int32_t mask) { return (state & mask) != 0 ? 1 : 0; };
        DMSG("winstate change %d%d%d%d -> %d%d%d%d\n", bit(before, kMaximized), bit(before, kMinimized),
             bit(before, kHidden), bit(before, kActive), bit(after, kMaximized), bit(after, kMinimized),
             bit(after, kHidden), bit(after, kActive));
    }
    const bool wasShown = (before & (kMinimized | kHidden)) == 0;
    const bool isShown = (after & (kMinimized | kHidden)) == 0;
    if (wasShown && (after & kMinimized) != 0) {
        DMSG("minimizing\n");
        releaseDisplay();
    } else if (!wasShown && isShown) {
        DMSG("un-minimizing\n");
        broken = false;
        restart();
    }
    InvalidateRect(hwnd(), nullptr, TRUE);
}

// WM_ACTIVATE, WM_MDIACTIVATE and WM_ACTIVATEAPP all end up here, and one switch can bring several
// of them. Comparing the state before and after makes the fullscreen restart happen once per
// change.
void RDisplayDDraw::onActivation(bool active)
{
    const int32_t before = windowState;
    windowState = active ? before | kActive : before & ~kActive;
    if (fullscreen && (before & (kHidden | kMinimized)) == 0 && windowState != before) {
        releaseDisplay();
        broken = false;
        restart();
    }
}

bool RDisplayDDraw::cbWindow(int32_t& result, uint32_t id, RBasic* param, void*)
{
    for (uint32_t forwarded : kForwardedInput) {
        if (id == forwarded)
            return producer.sendCallback(result, id, param);
    }
    auto* message = dynamic_cast<WinNotify*>(param);
    if (id != kMsgWindow || message == nullptr || !window)
        return false;
    switch (message->message) {
    case WM_MOVE:
        // normalRect keeps the windowed position, so moves made in fullscreen, minimized or
        // maximized state must not overwrite it.
        if (!fullscreen && (windowState & (kMinimized | kMaximized)) == 0) {
            WINDOWPLACEMENT placement{};
            placement.length = sizeof placement;
            GetWindowPlacement(hwnd(), &placement);
            normalRect = placement.rcNormalPosition;
        }
        return false;
    case WM_SIZE:
        onSize(message->wParam);
        return false;
    case WM_ACTIVATE:
        onActivation(LOWORD(message->wParam) != 0);
        return false;
    case WM_MDIACTIVATE:
        DMSG("Hallo\n");
        onActivation(message->wParam != 0);
        return false;
    case WM_ACTIVATEAPP:
        onActivation(message->wParam != 0);
        return false;
    case WM_PAINT:
        paintOutsideFrame();
        if (multiThread) {
            if (getBitmap() != nullptr)
                releaseBitmap();
        } else {
            redraw();
        }
        pendingRedraw = 3;
        result = 0;
        return true;
    case WM_TIMER:
        if (message->wParam != kTopTimer)
            return false;
        if (GetForegroundWindow() != hwnd())
            SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        result = 0;
        return true;
    default:
        return false;
    }
}
