// DirectDraw-shaped display interfaces, the same under every window
// back-end. Surfaces are RAM: an off-screen surface and a back buffer own
// their pixels (pitch rounded up to 32 bytes); the primary surface is the
// screen image of the window named by SetCooperativeLevel, which Blt and
// Flip change before they tell the back-end which rectangles changed.
// Pixel formats: 5-6-5, 5-5-5, 24-bit (bytes red, green, blue) and 8-bit
// through a palette. One object and its surfaces are used by one thread at
// a time; the screen images have a lock of their own.
#pragma once

#include <platform/Com.h>

#include <cstddef>
#include <span>

constexpr HRESULT DD_OK = S_OK;
constexpr HRESULT DDERR_GENERIC = E_FAIL;
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DDERR_INVALIDMODE = static_cast<HRESULT>(0x88760078);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = static_cast<HRESULT>(0x88760091);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = static_cast<HRESULT>(0x887600E1);
constexpr HRESULT DDERR_SURFACEBUSY = static_cast<HRESULT>(0x887601AE);
constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2);
constexpr HRESULT DDERR_NOTFLIPPABLE = static_cast<HRESULT>(0x88760246);
constexpr HRESULT DDERR_NOTLOCKED = static_cast<HRESULT>(0x88760248);
constexpr HRESULT DDERR_UNSUPPORTEDMODE = static_cast<HRESULT>(0x8876024E);

constexpr DWORD DDSCL_FULLSCREEN = 0x00000001;
constexpr DWORD DDSCL_ALLOWREBOOT = 0x00000002;
constexpr DWORD DDSCL_NORMAL = 0x00000008;
constexpr DWORD DDSCL_EXCLUSIVE = 0x00000010;

constexpr DWORD DDSD_CAPS = 0x00000001;
constexpr DWORD DDSD_HEIGHT = 0x00000002;
constexpr DWORD DDSD_WIDTH = 0x00000004;
constexpr DWORD DDSD_PITCH = 0x00000008;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x00000020;
constexpr DWORD DDSD_LPSURFACE = 0x00000800;
constexpr DWORD DDSD_PIXELFORMAT = 0x00001000;

constexpr DWORD DDSCAPS_BACKBUFFER = 0x00000004;
constexpr DWORD DDSCAPS_COMPLEX = 0x00000008;
constexpr DWORD DDSCAPS_FLIP = 0x00000010;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00000040;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00000200;

constexpr DWORD DDPF_PALETTEINDEXED8 = 0x00000020;
constexpr DWORD DDPF_RGB = 0x00000040;

constexpr DWORD DDLOCK_WAIT = 0x00000001;
constexpr DWORD DDLOCK_SURFACEMEMORYPTR = 0x00000020;
// Hints only: every lock hands out memory that may be read and written.
constexpr DWORD DDLOCK_READONLY = 0x00000010;
constexpr DWORD DDLOCK_WRITEONLY = 0x00000040;

constexpr DWORD DDBLT_COLORFILL = 0x00000400;
constexpr DWORD DDBLT_DDFX = 0x00000800;  // the DDBLTFX carries no effect here
constexpr DWORD DDBLT_WAIT = 0x01000000;
constexpr DWORD DDFLIP_WAIT = 0x00000001;

constexpr DWORD DDPCAPS_8BIT = 0x00000004;
constexpr DWORD DDPCAPS_ALLOW256 = 0x00000040;

constexpr IID IID_IDirectDraw7 = {0x15E65EC0, 0x3B9C, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};
constexpr IID IID_IDirectDraw2 = {0xB3A6F3E0, 0x2B43, 0x11CF, {0xA2, 0xDE, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};
constexpr IID IID_IDirectDrawSurface3 = {0xDA044E00, 0x69B2, 0x11D0, {0xA1, 0xD5, 0x00, 0xAA, 0x00, 0xB8, 0xDF, 0xBB}};
constexpr IID IID_IDirectDrawSurface4 = {0x0B2B8630, 0xAD35, 0x11D0, {0x8E, 0xA6, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};
constexpr IID IID_IDirectDrawSurface7 = {0x06675A80, 0x3B9B, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

// 16-bit formats by their masks (red 0xF800 is 5-6-5, 0x7C00 is 5-5-5);
// 24 bits are the bytes red, green, blue (red mask 0x0000FF).
struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};

struct DDSCAPS2 {
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCaps3;
    DWORD dwCaps4;
};

struct DDSURFACEDESC2 {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;
    DWORD dwBackBufferCount;
    LPVOID lpSurface;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS2 ddsCaps;
};

struct DDBLTFX {
    DWORD dwSize;
    DWORD dwFillColor;  // a pixel value of the target's format
};

class IDirectDrawPalette : public IUnknown {
public:
    virtual HRESULT GetEntries(DWORD flags, DWORD start, DWORD count, PALETTEENTRY* entries) = 0;
    virtual HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, const PALETTEENTRY* entries) = 0;
};

class IDirectDrawClipper : public IUnknown {
public:
    virtual HRESULT GetHWnd(HWND* hWnd) = 0;
    virtual HRESULT SetHWnd(DWORD flags, HWND hWnd) = 0;
};

class IDirectDrawSurface7 : public IUnknown {
public:
    // Copies a rectangle from `source` (same format), or fills the target
    // rectangle with DDBLT_COLORFILL. Null rectangles mean the whole surface;
    // a primary surface with a clipper clips to its window's client area.
    // Rectangles of different sizes stretch to the nearest pixel; the source
    // rectangle must then lie inside the source.
    virtual HRESULT Blt(RECT* target, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx) = 0;
    // Exchanges the primary surface's image with its back buffer.
    virtual HRESULT Flip(IDirectDrawSurface7* target, DWORD flags) = 0;
    virtual HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) = 0;
    virtual HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) = 0;
    virtual HRESULT IsLost() = 0;
    // Hands out the pixels (lpSurface, lPitch); DDERR_SURFACELOST until
    // Restore after a loss, DDERR_SURFACEBUSY while locked.
    virtual HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event) = 0;
    virtual HRESULT Restore() = 0;
    virtual HRESULT SetClipper(IDirectDrawClipper* clipper) = 0;
    virtual HRESULT SetPalette(IDirectDrawPalette* palette) = 0;
    virtual HRESULT Unlock(RECT* rect) = 0;
};

// The surface interfaces of the earlier levels, which every surface answers
// (QueryInterface); they offer nothing more here.
class IDirectDrawSurface3 : public IUnknown {};
class IDirectDrawSurface4 : public IUnknown {};

// The interface DirectDrawCreate hands out; QueryInterface gives the others.
class IDirectDraw : public IUnknown {};

// Held beside IDirectDraw7 by its users; it offers nothing more here.
class IDirectDraw2 : public IUnknown {};

class IDirectDraw7 : public IUnknown {
public:
    virtual HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer) = 0;
    // 256 entries with DDPCAPS_8BIT | DDPCAPS_ALLOW256.
    virtual HRESULT CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** palette,
                                  IUnknown* outer) = 0;
    // A primary surface (needs the cooperative level's window; with
    // DDSCAPS_FLIP | DDSCAPS_COMPLEX and one back buffer a flip chain, only
    // in exclusive mode) or an off-screen surface of the given size and
    // pixel format.
    virtual HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, IUnknown* outer) = 0;
    virtual HRESULT FlipToGDISurface() = 0;
    virtual HRESULT RestoreDisplayMode() = 0;
    virtual HRESULT SetCooperativeLevel(HWND hWnd, DWORD flags) = 0;
    // Needs exclusive mode; the back-end grants or refuses the mode
    // (DDERR_UNSUPPORTEDMODE).
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                                   DWORD flags) = 0;
};

// The device GUID must be null (the default device); `outer` must be null.
HRESULT DirectDrawCreate(GUID* device, IDirectDraw** object, IUnknown* outer);

namespace platform {

// Blt(&r, source, &r, DDBLT_WAIT, nullptr) on `target` (not null) for each
// rectangle r in order, stopping at the first that fails: the same pixels,
// presentations and results, but a primary target's screen image is locked
// once for many of them. Answers how many succeeded; `failure` holds the
// answer of the next one (DD_OK when all did).
size_t bltInPlace(IDirectDrawSurface7* target, IDirectDrawSurface7* source, std::span<const RECT> rects,
                  HRESULT& failure);

} // namespace platform
