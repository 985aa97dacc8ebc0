/*
 * GetDC wraps a WindowTarget in a DeviceContext, files it in the GdiTable and lists the handle
 * under the calling thread. Drawing then goes to the target's private copy through surface(), and
 * WindowTarget::commit carries it back to the shared image, called by ReleaseDC or, with the DC
 * left open, by flushWindowDcs. A null window gets a ScreenTarget instead, which is never listed
 * because it has no pixels to commit. BeginPaint and EndPaint are thin layers over GetDC and
 * ReleaseDC.
 */
#include "WindowDc.h"

#include "../WindowBackend.h"
#include "../gdi/GdiObjects.h"
#include "PixelLayout.h"
#include "ScreenImages.h"

#include <platform/Window.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <map>
#include <thread>
#include <vector>

namespace platform::detail {

namespace {

// None falls to 5-6-5, in step with the format the WindowTarget constructor gives a blank image.
PixelKind kindOf(ScreenFormat format)
{
    switch (format) {
    case ScreenFormat::Rgb555:
        return PixelKind::Rgb555;
    case ScreenFormat::Rgb24:
        return PixelKind::Rgb24;
    case ScreenFormat::Palette8:
        return PixelKind::Indexed8;
    case ScreenFormat::Rgb565:
    case ScreenFormat::None:
        break;
    }
    return PixelKind::Rgb565;
}

// A window's screen image as a DC's page: a copy in the image's format (an
// image nothing was drawn into yet becomes 5-6-5, the frames' format).
class WindowTarget final : public DeviceTarget {
public:
    explicit WindowTarget(HWND hWnd) : m_window(hWnd)
    {
        ScreenImages::instance().withImage(hWnd, ScreenFormat::None, [&](ScreenImage& image) {
            m_copy = image;
            if (m_copy.format == ScreenFormat::None) {
                m_copy.format = ScreenFormat::Rgb565;
                m_copy.pitch = pitchFor(m_copy.width, m_copy.format);
                m_copy.pixels.assign(static_cast<size_t>(m_copy.pitch) * static_cast<size_t>(m_copy.height), 0);
            }
        });
        // Taken after a blank image got its pixels, so both buffers have the same size and
        // putChanges can index them with one offset.
        m_original = m_copy.pixels;
        // RGBQUAD stores blue first and PALETTEENTRY red first, hence the swapped order. The
        // palette is converted once, so this DC keeps the colours it was opened with.
        std::transform(m_copy.palette.begin(), m_copy.palette.end(), m_palette.begin(),
                       [](const PALETTEENTRY& e) { return RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0}; });
    }

    HWND window() const { return m_window; }

    // The surface points into m_copy and m_palette, so it is valid only while this target lives.
    // Nothing may resize m_copy.pixels after construction.
    Surface surface() override
    {
        Surface s;
        s.bits = m_copy.pixels.data();
        s.width = m_copy.width;
        s.height = m_copy.height;
        s.stride = m_copy.pitch;
        s.kind = kindOf(m_copy.format);
        s.palette = m_palette.data();
        s.paletteSize = static_cast<int32_t>(m_palette.size());
        return s;
    }

    int caps(int index) const override
    {
        switch (index) {
        case HORZRES:
            return m_copy.width;
        case VERTRES:
            return m_copy.height;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return 96;
        case BITSPIXEL:
            return bytesPerPixel(m_copy.format) * 8;
        default:
            return 0;
        }
    }

    void stretched(const RECT&, const RECT&, int) override {}

    // Puts the pixels the DC changed into the image, when it still has its
    // size and format (a resize or a new frame format in between makes the
    // drawing stale), and shows their bounds. Pixels the DC left alone keep
    // what the image holds now, so a frame presented meanwhile stays.
    void commit()
    {
        // Starts inside out (left at the width, right at 0), so when the callback returns early
        // the left < right test below fails and nothing is presented.
        RECT changed{m_copy.width, m_copy.height, 0, 0};
        ScreenImages::instance().withImage(m_window, ScreenFormat::None, [&](ScreenImage& image) {
            if (image.width != m_copy.width || image.height != m_copy.height)
                return;
            if (image.format == ScreenFormat::None) {
                image.format = m_copy.format;
                image.pitch = m_copy.pitch;
                image.pixels.assign(m_copy.pixels.size(), 0);
            }
            // putChanges applies the copy's pitch to the image as well, so size and format must
            // both match before it runs.
            if (image.format != m_copy.format)
                return;
            changed = putChanges(image);
        });
        // Moves the baseline even when the image was refused: stale drawing is dropped, not
        // retried, and a release after a flush puts back only what was drawn in between.
        m_original = m_copy.pixels;
        if (changed.left < changed.right)
            windowBackend().framePresented(m_window, {&changed, 1}, false);
    }

private:
    // Copies each pixel that differs from the original; answers their bounds.
    RECT putChanges(ScreenImage& image) const
    {
        const auto bytes = static_cast<size_t>(bytesPerPixel(m_copy.format));
        RECT bounds{m_copy.width, m_copy.height, 0, 0};
        for (int32_t y = 0; y < m_copy.height; ++y) {
            const size_t line = static_cast<size_t>(y) * static_cast<size_t>(m_copy.pitch);
            for (int32_t x = 0; x < m_copy.width; ++x) {
                const size_t at = line + static_cast<size_t>(x) * bytes;
                // Compares values, not writes: a pixel redrawn in its old colour counts as
                // untouched, and the image keeps its own.
                if (std::memcmp(&m_copy.pixels[at], &m_original[at], bytes) == 0)
                    continue;
                std::memcpy(&image.pixels[at], &m_copy.pixels[at], bytes);
                // Right and bottom are exclusive, hence the + 1: changes at (7,2) and (3,5) give
                // {7,2,8,3} and then {3,2,8,6}.
                bounds = RECT{std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                              std::max(bounds.bottom, y + 1)};
            }
        }
        return bounds;
    }

    HWND m_window;
    ScreenImage m_copy;
    std::vector<uint8_t> m_original;  // the copy's pixels as last put
    std::array<RGBQUAD, 256> m_palette{};
};

// The window DCs handed out and not yet released, with the thread each
// belongs to.
class OpenWindowDcs {
public:
    static OpenWindowDcs& instance()
    {
        static OpenWindowDcs open;
        return open;
    }
    void add(HDC dc)
    {
        const std::lock_guard lock(m_mutex);
        m_dcs.emplace(dc, std::this_thread::get_id());
    }
    // Answers whether the handle was still listed, so of two releases of one DC only the first
    // succeeds.
    bool remove(HDC dc)
    {
        const std::lock_guard lock(m_mutex);
        return m_dcs.erase(dc) != 0;
    }
    // Returns a copy of the handles, so the caller commits without holding m_mutex.
    std::vector<HDC> ofThisThread() const
    {
        const std::lock_guard lock(m_mutex);
        std::vector<HDC> found;
        for (const auto& [dc, owner] : m_dcs) {
            if (owner == std::this_thread::get_id())
                found.push_back(dc);
        }
        return found;
    }

private:
    mutable std::mutex m_mutex;
    std::map<HDC, std::thread::id> m_dcs;
};

// Null for an unknown handle and for a DC on another kind of device, such as the screen's.
WindowTarget* windowTargetOf(HDC hdc)
{
    DeviceContext* dc = findDc(hdc);
    return dc ? dynamic_cast<WindowTarget*>(dc->device.get()) : nullptr;
}

// The screen's DC (GetDC(nullptr)): it answers the desktop's size and depth
// and has no page, so drawing on it changes nothing (the desktop outside the
// engine's windows is not the engine's to draw on).
class ScreenTarget final : public DeviceTarget {
public:
    Surface surface() override { return Surface{}; }
    int caps(int index) const override
    {
        const SIZE screen = windowBackend().screenSize();
        switch (index) {
        case HORZRES:
            return screen.cx;
        case VERTRES:
            return screen.cy;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return 96;
        case BITSPIXEL:
            return windowBackend().screenBits();
        default:
            return 0;
        }
    }
    void stretched(const RECT&, const RECT&, int) override {}
};

bool isScreenDc(HDC hdc)
{
    DeviceContext* dc = findDc(hdc);
    return dc && dynamic_cast<ScreenTarget*>(dc->device.get()) != nullptr;
}

} // namespace

void flushWindowDcs()
{
    // commit reads m_copy without a lock of its own, so DCs another thread may be drawing on are
    // left out.
    for (HDC dc : OpenWindowDcs::instance().ofThisThread()) {
        if (WindowTarget* target = windowTargetOf(dc))
            target->commit();
    }
}

} // namespace platform::detail

using namespace platform::detail;

HDC GetDC(HWND hWnd)
{
    if (hWnd == nullptr) {
        auto screen = std::make_unique<DeviceContext>();
        screen->device = std::make_unique<ScreenTarget>();
        return static_cast<HDC>(GdiTable::instance().add(std::move(screen)));
    }
    if (!IsWindow(hWnd))
        return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->device = std::make_unique<WindowTarget>(hWnd);
    auto* handle = static_cast<HDC>(GdiTable::instance().add(std::move(dc)));
    OpenWindowDcs::instance().add(handle);
    return handle;
}

int ReleaseDC(HWND hWnd, HDC dc)
{
    // A window's DC passed with a null window falls through and is refused by the window
    // comparison below.
    if (hWnd == nullptr && isScreenDc(dc)) {
        GdiTable::instance().remove(dc);
        return 1;
    }
    WindowTarget* target = windowTargetOf(dc);
    // The order matters: remove comes last, so a call with the wrong window leaves the DC listed
    // and still releasable.
    if (target == nullptr || target->window() != hWnd || !OpenWindowDcs::instance().remove(dc))
        return 0;
    // Must come before the table's remove, which gives up the DeviceContext that owns target.
    target->commit();
    GdiTable::instance().remove(dc);
    return 1;
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* paint)
{
    if (paint == nullptr)
        return nullptr;
    *paint = PAINTSTRUCT{};
    // Also keeps a null window from reaching GetDC, which would answer with the screen's DC.
    if (!IsWindow(hWnd))
        return nullptr;
    paint->hdc = GetDC(hWnd);
    if (paint->hdc == nullptr)
        return nullptr;
    // The whole client area is reported as needing paint; no smaller update region is worked out.
    GetClientRect(hWnd, &paint->rcPaint);
    return paint->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* paint)
{
    return paint != nullptr && ReleaseDC(hWnd, paint->hdc) != 0 ? TRUE : FALSE;
}
