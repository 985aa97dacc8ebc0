// What the DirectDraw tests of both test programs share: opening the
// DirectDraw object, making surfaces and drawing into them.
#pragma once

#include <platform/DirectDraw.h>
#include <platform/MessageQueue.h>
#include <platform/VirtualScreen.h>
#include <platform/Window.h>

#include <gtest/gtest.h>

#include <functional>

inline PCom<IDirectDraw7> openDirectDraw()
{
    PCom<IDirectDraw7> directDraw;
    IDirectDraw* object = nullptr;
    if (DirectDrawCreate(nullptr, &object, nullptr) != DD_OK)
        return directDraw;
    void* seven = nullptr;
    if (object->QueryInterface(IID_IDirectDraw7, &seven) == DD_OK)
        directDraw.attach(static_cast<IDirectDraw7*>(seven));
    object->Release();
    return directDraw;
}

// A visible 64 x 32 pop-up window of its own class, after the headless
// display modes were put back to their defaults.
inline HWND makeDisplayWindow(LPCSTR className)
{
    platform::setHeadlessModes(platform::HeadlessModes{});
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = className;
    RegisterClass(&wc);
    return CreateWindowEx(0, className, "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 32, nullptr, nullptr, nullptr, nullptr);
}

inline DDPIXELFORMAT rgb565()
{
    return DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 16, 0xF800, 0x07E0, 0x001F, 0};
}

// A surface with these caps: with a size an off-screen 5-6-5 surface, with
// back buffers a flip chain; null when it cannot be made.
inline PCom<IDirectDrawSurface7> makeSurface(IDirectDraw7* directDraw, DWORD caps, DWORD width = 0,
                                             DWORD height = 0, DWORD backBuffers = 0)
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = caps;
    if (width != 0) {
        desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = width;
        desc.dwHeight = height;
    }
    if (backBuffers != 0) {
        desc.dwFlags |= DDSD_BACKBUFFERCOUNT | DDSD_PIXELFORMAT;
        desc.dwBackBufferCount = backBuffers;
    }
    desc.ddpfPixelFormat = rgb565();
    IDirectDrawSurface7* made = nullptr;
    PCom<IDirectDrawSurface7> surface;
    if (directDraw->CreateSurface(&desc, &made, nullptr) == DD_OK)
        surface.attach(made);
    return surface;
}

// The back buffer of a flip chain.
inline PCom<IDirectDrawSurface7> backBufferOf(IDirectDrawSurface7* primary)
{
    DDSCAPS2 caps{DDSCAPS_BACKBUFFER, 0, 0, 0};
    IDirectDrawSurface7* made = nullptr;
    PCom<IDirectDrawSurface7> back;
    if (primary->GetAttachedSurface(&caps, &made) == DD_OK)
        back.attach(made);
    return back;
}

// Sets every 16-bit pixel of a surface to pixel(x, y).
inline void drawSurface(IDirectDrawSurface7* surface, const std::function<uint16_t(int, int)>& pixel)
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_SURFACEMEMORYPTR, nullptr), DD_OK);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        auto* line = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch);
        for (DWORD x = 0; x < desc.dwWidth; ++x)
            line[x] = pixel(static_cast<int>(x), static_cast<int>(y));
    }
    surface->Unlock(nullptr);
}

// A surface of another implementation, which answers every Blt with
// DDERR_UNSUPPORTED: our surfaces take only their own kind.
class ForeignSurface final : public IDirectDrawSurface7 {
public:
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT Blt(RECT*, IDirectDrawSurface7*, RECT*, DWORD, DDBLTFX*) override { return DDERR_UNSUPPORTED; }
    HRESULT Flip(IDirectDrawSurface7*, DWORD) override { return DDERR_UNSUPPORTED; }
    HRESULT GetAttachedSurface(DDSCAPS2*, IDirectDrawSurface7**) override { return DDERR_UNSUPPORTED; }
    HRESULT GetSurfaceDesc(DDSURFACEDESC2*) override { return DDERR_UNSUPPORTED; }
    HRESULT IsLost() override { return DD_OK; }
    HRESULT Lock(RECT*, DDSURFACEDESC2*, DWORD, HANDLE) override { return DDERR_UNSUPPORTED; }
    HRESULT Restore() override { return DD_OK; }
    HRESULT SetClipper(IDirectDrawClipper*) override { return DDERR_UNSUPPORTED; }
    HRESULT SetPalette(IDirectDrawPalette*) override { return DDERR_UNSUPPORTED; }
    HRESULT Unlock(RECT*) override { return DDERR_UNSUPPORTED; }
};
