// Our DirectDraw objects: the DirectDraw object with its cooperative level
// and display mode, the palette, the clipper and the surfaces. A surface
// keeps its DirectDraw object alive; a primary surface shows the screen
// image of the object's window.
#pragma once

#include "../ComCounted.h"
#include "PixelLayout.h"

#include <platform/DirectDraw.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform::detail {

class DirectDrawObject;

class Palette final : public ComCounted<IDirectDrawPalette> {
public:
    explicit Palette(const PALETTEENTRY* entries);
    HRESULT GetEntries(DWORD flags, DWORD start, DWORD count, PALETTEENTRY* entries) override;
    HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, const PALETTEENTRY* entries) override;
    const std::array<PALETTEENTRY, 256>& entries() const { return m_entries; }

private:
    std::array<PALETTEENTRY, 256> m_entries{};
};

class Clipper final : public ComCounted<IDirectDrawClipper> {
public:
    HRESULT GetHWnd(HWND* hWnd) override;
    HRESULT SetHWnd(DWORD flags, HWND hWnd) override;
    HWND window() const { return m_window; }

private:
    HWND m_window = nullptr;
};

// The count of surface losses so far: a surface made or restored at an
// earlier count is lost.
std::atomic<uint32_t>& surfaceLosses();

class Surface final : public ComCounted<IDirectDrawSurface7>, public IDirectDrawSurface3, public IDirectDrawSurface4 {
public:
    // A RAM surface (off-screen or back buffer) of the given size and format.
    Surface(DirectDrawObject* owner, int32_t width, int32_t height, ScreenFormat format, DWORD caps);
    // A primary surface over `window`'s screen image, with an attached back
    // buffer when `backBuffer` is given.
    Surface(DirectDrawObject* owner, HWND window, PCom<Surface> backBuffer);
    ~Surface() override;

    // One count for all three interfaces.
    ULONG AddRef() override { return ComCounted<IDirectDrawSurface7>::AddRef(); }
    ULONG Release() override { return ComCounted<IDirectDrawSurface7>::Release(); }
    HRESULT QueryInterface(REFIID iid, void** object) override;

    HRESULT Blt(RECT* target, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx) override;
    HRESULT Flip(IDirectDrawSurface7* target, DWORD flags) override;
    HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) override;
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) override;
    HRESULT IsLost() override;
    HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event) override;
    HRESULT Restore() override;
    HRESULT SetClipper(IDirectDrawClipper* clipper) override;
    HRESULT SetPalette(IDirectDrawPalette* palette) override;
    HRESULT Unlock(RECT* rect) override;

    // platform::bltInPlace on this target.
    size_t bltInPlace(IDirectDrawSurface7* source, std::span<const RECT> rects, HRESULT& failure);

private:
    // The most rectangles a primary copies under one lock of its image.
    static constexpr size_t kBatch = 32;

    bool isPrimary() const { return m_window != nullptr; }
    bool lost() const { return m_restoredAt != surfaceLosses().load(); }
    PixelView ramView();
    // Lost or locked: what Blt answers for this surface as target or source.
    HRESULT usableState() const;
    // A surface of ours that this one may copy from (null with a failure).
    HRESULT usableSource(IDirectDrawSurface7* source, Surface*& from) const;
    // The surface's size and format as GetSurfaceDesc reports them.
    void describe(DDSURFACEDESC2& desc) const;
    // Runs `use` with a view of the pixels: the screen image (under its
    // lock, in `format` unless None) for a primary, the RAM otherwise.
    template <class Use>
    void withView(ScreenFormat format, Use&& use);
    // Tells the back-end of the changed rectangle, if any, of a primary.
    HRESULT present(const std::optional<RECT>& changed, bool flip);

    PCom<IDirectDraw7> m_owner;
    HWND m_window = nullptr;
    PCom<Surface> m_backBuffer;
    PCom<Palette> m_palette;
    PCom<Clipper> m_clipper;
    int32_t m_width = 0;
    int32_t m_height = 0;
    ScreenFormat m_format = ScreenFormat::None;
    DWORD m_caps = 0;
    int32_t m_pitch = 0;
    std::vector<uint8_t> m_pixels;
    bool m_locked = false;
    uint32_t m_restoredAt = 0;
};

class DirectDrawObject final : public ComCounted<IDirectDraw7>, public IDirectDraw, public IDirectDraw2 {
public:
    DirectDrawObject() = default;
    ~DirectDrawObject() override;

    // One count for all three interfaces.
    ULONG AddRef() override { return ComCounted<IDirectDraw7>::AddRef(); }
    ULONG Release() override { return ComCounted<IDirectDraw7>::Release(); }
    HRESULT QueryInterface(REFIID iid, void** object) override;

    HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer) override;
    HRESULT CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** palette, IUnknown* outer) override;
    HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, IUnknown* outer) override;
    HRESULT FlipToGDISurface() override;
    HRESULT RestoreDisplayMode() override;
    HRESULT SetCooperativeLevel(HWND hWnd, DWORD flags) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate, DWORD flags) override;

    HWND window() const { return m_window; }

private:
    HWND m_window = nullptr;
    bool m_exclusive = false;
    bool m_modeSet = false;
    DWORD m_modeBits = 0;
};

} // namespace platform::detail
