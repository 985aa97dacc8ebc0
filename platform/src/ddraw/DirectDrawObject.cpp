/*
 * Hands out palettes, clippers and surfaces, and tracks which window owns the display mode. The
 * state builds up in order: SetCooperativeLevel() records the window and exclusivity,
 * SetDisplayMode() needs exclusivity, and a flipping primary surface needs both. The back-end does
 * the actual mode switch; m_modeSet remembers that one has to be undone, either by
 * RestoreDisplayMode(), by a change of level or window, or by the destructor.
 */
#include "DirectDrawObjects.h"

#include "../WindowBackend.h"

#include <platform/Window.h>

#include <algorithm>

namespace platform::detail {

// Reads 256 entries whatever the caller had in mind, so `entries` must point to a full table.
// CreatePalette() insists on the 256-colour flag for this reason.
Palette::Palette(const PALETTEENTRY* entries)
{
    std::copy(entries, entries + m_entries.size(), m_entries.begin());
}

HRESULT Palette::GetEntries(DWORD, DWORD start, DWORD count, PALETTEENTRY* entries)
{
    // Testing `start` first keeps the unsigned subtraction from wrapping, and comparing `count`
    // with the room left avoids an overflowing sum. Start 250 with count 6 passes, count 7 fails,
    // and start 256 passes with count 0.
    if (entries == nullptr || start > m_entries.size() || count > m_entries.size() - start)
        return DDERR_INVALIDPARAMS;
    std::copy_n(m_entries.begin() + start, count, entries);
    return DD_OK;
}

HRESULT Palette::SetEntries(DWORD, DWORD start, DWORD count, const PALETTEENTRY* entries)
{
    if (entries == nullptr || start > m_entries.size() || count > m_entries.size() - start)
        return DDERR_INVALIDPARAMS;
    std::copy_n(entries, count, m_entries.begin() + start);
    return DD_OK;
}

HRESULT Clipper::GetHWnd(HWND* hWnd)
{
    if (hWnd == nullptr)
        return DDERR_INVALIDPARAMS;
    *hWnd = m_window;
    return DD_OK;
}

HRESULT Clipper::SetHWnd(DWORD, HWND hWnd)
{
    // A null handle is accepted and detaches the clipper from its window.
    if (hWnd != nullptr && !IsWindow(hWnd))
        return DDERR_INVALIDPARAMS;
    m_window = hWnd;
    return DD_OK;
}

DirectDrawObject::~DirectDrawObject()
{
    if (m_modeSet)
        windowBackend().restoreDisplayMode(m_window);
}

HRESULT DirectDrawObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return DDERR_INVALIDPARAMS;
    // The three interfaces are separate bases, so each needs its own cast to yield the right
    // pointer. IUnknown is reached through one fixed base, which gives the same identity pointer
    // on each query.
    if (iid == IID_IDirectDraw7)
        *object = static_cast<IDirectDraw7*>(this);
    else if (iid == IID_IDirectDraw2)
        *object = static_cast<IDirectDraw2*>(this);
    else if (iid == IID_IUnknown)
        *object = static_cast<IDirectDraw*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return DD_OK;
}

HRESULT DirectDrawObject::CreateClipper(DWORD, IDirectDrawClipper** clipper, IUnknown* outer)
{
    if (clipper == nullptr || outer != nullptr)
        return DDERR_INVALIDPARAMS;
    *clipper = new Clipper();
    return DD_OK;
}

HRESULT DirectDrawObject::CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** palette,
                                        IUnknown* outer)
{
    if (palette == nullptr || entries == nullptr || outer != nullptr ||
        (flags & (DDPCAPS_8BIT | DDPCAPS_ALLOW256)) != (DDPCAPS_8BIT | DDPCAPS_ALLOW256))
        return DDERR_INVALIDPARAMS;
    *palette = new Palette(entries);
    return DD_OK;
}

HRESULT DirectDrawObject::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, IUnknown* outer)
{
    if (desc == nullptr || surface == nullptr || outer != nullptr || (desc->dwFlags & DDSD_CAPS) == 0)
        return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    const DWORD caps = desc->ddsCaps.dwCaps;
    if ((caps & DDSCAPS_PRIMARYSURFACE) != 0) {
        if (m_window == nullptr)
            return DDERR_INVALIDPARAMS;
        PCom<Surface> backBuffer;
        if ((caps & DDSCAPS_FLIP) != 0) {
            // A flipping primary needs exclusive mode, a display mode already set and exactly one
            // back buffer; Surface has room for a single one.
            if (!m_exclusive || !m_modeSet || (desc->dwFlags & DDSD_BACKBUFFERCOUNT) == 0 ||
                desc->dwBackBufferCount != 1)
                return DDERR_INVALIDPARAMS;
            // The back buffer holds frames in the format asked for, so a
            // frame never takes the desktop's depth; the screen converts.
            const ScreenFormat format = (desc->dwFlags & DDSD_PIXELFORMAT) != 0 ? formatOf(desc->ddpfPixelFormat)
                                                                                 : formatOfDepth(m_modeBits);
            // The back buffer takes the window's client size at this moment, not the size passed
            // to SetDisplayMode(). A client rectangle starts at 0,0, so right and bottom are its
            // width and height.
            RECT client{};
            GetClientRect(m_window, &client);
            if (format == ScreenFormat::None)
                return DDERR_INVALIDPIXELFORMAT;
            backBuffer.attach(new Surface(this, client.right, client.bottom, format, DDSCAPS_BACKBUFFER));
        }
        *surface = new Surface(this, m_window, backBuffer);
        return DD_OK;
    }
    const DWORD sized = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    // Off-screen surfaces must state size and format themselves. The limit of 16384 keeps the
    // pitch within 32 bits: 16384 pixels of 3 bytes make 49152 bytes a line.
    if ((desc->dwFlags & sized) != sized || desc->dwWidth == 0 || desc->dwHeight == 0 || desc->dwWidth > 16384 ||
        desc->dwHeight > 16384)
        return DDERR_INVALIDPARAMS;
    const ScreenFormat format = formatOf(desc->ddpfPixelFormat);
    if (format == ScreenFormat::None)
        return DDERR_INVALIDPIXELFORMAT;
    *surface = new Surface(this, static_cast<int32_t>(desc->dwWidth), static_cast<int32_t>(desc->dwHeight), format,
                           caps | DDSCAPS_OFFSCREENPLAIN);
    return DD_OK;
}

HRESULT DirectDrawObject::FlipToGDISurface()
{
    // The window's screen image is what the window shows already.
    return DD_OK;
}

HRESULT DirectDrawObject::RestoreDisplayMode()
{
    if (m_modeSet)
        windowBackend().restoreDisplayMode(m_window);
    m_modeSet = false;
    return DD_OK;
}

HRESULT DirectDrawObject::SetCooperativeLevel(HWND hWnd, DWORD flags)
{
    if (hWnd == nullptr || !IsWindow(hWnd))
        return DDERR_INVALIDPARAMS;
    const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    // Exclusive and full-screen must be given together or not at all, and exclusive excludes
    // normal. Flags with none of the three count as a windowed level.
    if (exclusive != ((flags & DDSCL_FULLSCREEN) != 0) || (exclusive && (flags & DDSCL_NORMAL) != 0))
        return DDERR_INVALIDPARAMS;
    // This has to run before m_window changes, because the mode is restored for the window it was
    // set on. Repeating the exclusive level for the same window keeps the mode.
    if (m_modeSet && (!exclusive || hWnd != m_window))
        RestoreDisplayMode();
    m_window = hWnd;
    m_exclusive = exclusive;
    return DD_OK;
}

HRESULT DirectDrawObject::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate, DWORD)
{
    if (!m_exclusive)
        return DDERR_NOEXCLUSIVEMODE;
    const HRESULT result = windowBackend().setDisplayMode(m_window, width, height, bitsPerPixel, refreshRate);
    // A failed switch leaves m_modeSet and m_modeBits as they were, so an earlier mode is still
    // restored later.
    if (SUCCEEDED(result)) {
        m_modeSet = true;
        m_modeBits = bitsPerPixel;
    }
    return result;
}

} // namespace platform::detail

HRESULT DirectDrawCreate(GUID* device, IDirectDraw** object, IUnknown* outer)
{
    // A null device GUID, meaning the default display, is the one choice accepted; aggregation is
    // refused.
    if (object == nullptr || device != nullptr || outer != nullptr)
        return DDERR_INVALIDPARAMS;
    *object = new platform::detail::DirectDrawObject();
    return DD_OK;
}
