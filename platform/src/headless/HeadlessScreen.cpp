/*
 * Keeps one process-wide record of presented frames, granted display modes and the simulated
 * desktop settings. The back-end writes to it through the functions in platform::detail, and the
 * functions in platform read, reset or configure it. Each of these takes the same mutex for its
 * whole body and hands results back by value, so callers hold no reference into the shared lists.
 */
#include "HeadlessScreen.h"

#include <algorithm>
#include <cstddef>
#include <mutex>

namespace platform::detail {

namespace {

// One recorded presentation: its rectangles are `count` entries of the
// shared rectangle list from `first`. Both lists keep their capacity when
// cleared, so recording a frame allocates nothing once they have grown.
struct Recorded {
    HWND window;
    PresentKind kind;
    size_t first;
    size_t count;
};

// The mutex covers all the other members. It is not recursive, so code that holds it must not call
// another function here that locks.
struct HeadlessScreen {
    std::mutex mutex;
    HeadlessModes modes;
    std::vector<Recorded> presentations;
    std::vector<RECT> rects;
    std::vector<std::array<DWORD, 4>> granted;
};

HeadlessScreen& screen()
{
    // Built on the first call, which the language makes safe against concurrent first callers.
    static HeadlessScreen state;
    return state;
}

bool listed(const std::vector<DWORD>& values, DWORD value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Appends one presentation (lock held).
void append(HeadlessScreen& s, HWND hWnd, std::span<const RECT> rects, bool flip)
{
    // The record must be added before the rectangles, because s.rects.size() is taken as the index
    // where they will start.
    s.presentations.push_back({hWnd, flip ? PresentKind::Flip : PresentKind::Blit, s.rects.size(), rects.size()});
    s.rects.insert(s.rects.end(), rects.begin(), rects.end());
}

} // namespace

void recordPresentation(HWND hWnd, std::span<const RECT> rects, bool flip)
{
    HeadlessScreen& s = screen();
    const std::lock_guard lock(s.mutex);
    append(s, hWnd, rects, flip);
}

void recordPresentations(HWND hWnd, std::span<const RECT> rects, bool flip)
{
    HeadlessScreen& s = screen();
    const std::lock_guard lock(s.mutex);
    // One presentation of one rectangle each, their rectangles appended at once.
    const PresentKind kind = flip ? PresentKind::Flip : PresentKind::Blit;
    const size_t first = s.rects.size();
    // With 5 rectangles already stored, 3 new ones give records starting at 5, 6 and 7. An empty
    // span records nothing here, whereas recordPresentation still records one presentation without
    // rectangles.
    for (size_t i = 0; i < rects.size(); ++i)
        s.presentations.push_back({hWnd, kind, first + i, 1});
    s.rects.insert(s.rects.end(), rects.begin(), rects.end());
}

HRESULT grantDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD refreshRate)
{
    HeadlessScreen& s = screen();
    const std::lock_guard lock(s.mutex);
    const HeadlessModes& m = s.modes;
    const bool fits = width >= 1 && height >= 1 && width <= static_cast<DWORD>(m.desktopWidth) &&
                      height <= static_cast<DWORD>(m.desktopHeight);
    // A refresh rate of 0 skips the rate lookup, while any other must be listed. A refused request
    // leaves no entry in granted.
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
    std::vector<Presentation> presentations;
    presentations.reserve(s.presentations.size());
    for (const detail::Recorded& r : s.presentations) {
        // Iterators are made and used under the lock, since an append could reallocate the list.
        const auto first = s.rects.begin() + static_cast<std::ptrdiff_t>(r.first);
        presentations.push_back({r.window, r.kind, {first, first + static_cast<std::ptrdiff_t>(r.count)}});
    }
    return presentations;
}

void clearRecordedPresentations()
{
    detail::HeadlessScreen& s = detail::screen();
    const std::lock_guard lock(s.mutex);
    // Presentations and rectangles must be cleared together, as the records hold indices into the
    // rectangle list. The configured modes stay.
    s.presentations.clear();
    s.rects.clear();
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
