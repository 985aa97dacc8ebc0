// The screen image of each window: what its primary surface shows, one RAM
// image of the window's client size. Blt, Flip and the paint fills change
// it; back-ends and tests read it. One mutex guards all images; it is taken
// after the window table's lock, never the other way round.
#pragma once

#include <platform/VirtualScreen.h>
#include <platform/Window.h>

#include <functional>
#include <map>
#include <mutex>

namespace platform::detail {

class ScreenImages {
public:
    static ScreenImages& instance();

    // Runs `use` under the lock on the window's image, first brought to the
    // window's client size and to `format` (None keeps the image's own); a
    // change of either clears it to black. False for an unknown window.
    template <class Use>
    bool withImage(HWND hWnd, ScreenFormat format, Use&& use)
    {
        RECT client{};
        if (!GetClientRect(hWnd, &client))
            return false;
        const std::lock_guard lock(m_mutex);
        use(sized(hWnd, client, format));
        return true;
    }
    // Runs `use` on the image as it is; false when the window has none.
    bool read(HWND hWnd, const std::function<void(const ScreenImage&)>& use) const;
    void forget(HWND hWnd);

private:
    ScreenImages() = default;
    // The window's image brought to the client size and format (lock held).
    ScreenImage& sized(HWND hWnd, const RECT& client, ScreenFormat format);

    mutable std::mutex m_mutex;
    std::map<HWND, ScreenImage> m_images;
};

} // namespace platform::detail
