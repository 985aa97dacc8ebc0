// Read-back of what the DirectDraw-shaped display showed, for tests: each
// window's screen image (the primary surface's pixels, kept by the platform
// under every back-end), the presentations the headless back-end recorded,
// and the headless back-end's switches for display modes and surface loss.
// Any thread may call these.
#pragma once

#include <platform/DirectDraw.h>

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

enum class ScreenFormat { None, Rgb565, Rgb555, Rgb24, Palette8 };

// A window's screen image: its client size, in the format last drawn into
// it (None, all black, before anything was).
struct ScreenImage {
    int32_t width = 0;
    int32_t height = 0;
    ScreenFormat format = ScreenFormat::None;
    int32_t pitch = 0;
    std::vector<uint8_t> pixels;
    std::array<PALETTEENTRY, 256> palette{};
};

// False for a window that has none.
bool readScreenImage(HWND hWnd, ScreenImage& image);

enum class PresentKind { Blit, Flip };

struct Presentation {
    HWND window = nullptr;
    PresentKind kind = PresentKind::Blit;
    std::vector<RECT> rects;  // client coordinates
};

// True when the process runs on the headless back-end (chosen on first use):
// no window is shown on a screen.
bool headlessBackend();

// Headless back-end only: every presentation since the last clear.
std::vector<Presentation> recordedPresentations();
void clearRecordedPresentations();

// Headless back-end only: the desktop (default 1024 x 768, 32 bits) and the
// display modes it grants: a size that fits the desktop, a depth of the
// list (default 8, 16 and 32), refresh rate 0 or one of the list (default
// 60). With `failing` every mode is refused with DDERR_UNSUPPORTEDMODE.
struct HeadlessModes {
    int32_t desktopWidth = 1024;
    int32_t desktopHeight = 768;
    int32_t desktopBits = 32;
    std::vector<DWORD> depths{8, 16, 32};
    std::vector<DWORD> refreshRates{60};
    bool failing = false;
};
void setHeadlessModes(const HeadlessModes& modes);
// Every display mode the headless back-end granted, as (w, h, bits, rate).
std::vector<std::array<DWORD, 4>> grantedDisplayModes();

// Every DirectDraw surface now existing is lost: Lock, Blt and Flip answer
// DDERR_SURFACELOST until it is restored. Works under every back-end.
void loseSurfaces();

} // namespace platform
