#include "HeadlessScreen.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace platform::detail {

namespace {

struct HeadlessScreen {
    std::mutex mutex;
    HeadlessModes modes;
    std::vector<Presentation> presentations;
    std::vector<std::array<DWORD, 4>> granted;
};

HeadlessScreen& screen()
{
    static HeadlessScreen state;
    return state;
}

bool listed(const std::vector<DWORD>& values, DWORD value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

void recordPresentation(HWND hWnd, std::span<const RECT> rects, bool flip)
{
    Presentation presentation{hWnd, flip ? PresentKind::Flip : PresentKind::Blit, {rects.begin(), rects.end()}};
    HeadlessScreen& s = screen();
    const std::lock_guard lock(s.mutex);
    s.presentations.push_back(std::move(presentation));
}

HRESULT grantDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD refreshRate)
{
    HeadlessScreen& s = screen();
    const std::lock_guard lock(s.mutex);
    const HeadlessModes& m = s.modes;
    const bool fits = width >= 1 && height >= 1 && width <= static_cast<DWORD>(m.desktopWidth) &&
                      height <= static_cast<DWORD>(m.desktopHeight);
    if (m.failing || !fits || !listed(m.depths, bits) || (refreshRate != 0 && !listed(m.refreshRates, refreshRate)))
        return DDERR_UNSUPPORTEDMODE;
    s.granted.push_back({width, height, bits, refreshRate});
    return DD_OK;
}

SIZE headlessDesktopSize()
{
    HeadlessScreen& s = screen();
    const std::lock_guard lock(s.mutex);
    return SIZE{s.modes.desktopWidth, s.modes.desktopHeight};
}

int32_t headlessDesktopBits()
{
    HeadlessScreen& s = screen();
    const std::lock_guard lock(s.mutex);
    return s.modes.desktopBits;
}

} // namespace platform::detail

namespace platform {

std::vector<Presentation> recordedPresentations()
{
    detail::HeadlessScreen& s = detail::screen();
    const std::lock_guard lock(s.mutex);
    return s.presentations;
}

void clearRecordedPresentations()
{
    detail::HeadlessScreen& s = detail::screen();
    const std::lock_guard lock(s.mutex);
    s.presentations.clear();
    s.granted.clear();
}

void setHeadlessModes(const HeadlessModes& modes)
{
    detail::HeadlessScreen& s = detail::screen();
    const std::lock_guard lock(s.mutex);
    s.modes = modes;
}

std::vector<std::array<DWORD, 4>> grantedDisplayModes()
{
    detail::HeadlessScreen& s = detail::screen();
    const std::lock_guard lock(s.mutex);
    return s.granted;
}

} // namespace platform
