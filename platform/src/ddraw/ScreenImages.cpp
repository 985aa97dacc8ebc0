/*
 * Keeps one image per window in a map that is created on first use. Drawing goes through sized(),
 * which makes or reshapes the image, while read() takes it as it stands and creates none.
 */
#include "ScreenImages.h"

#include "PixelLayout.h"

namespace platform::detail {

ScreenImages& ScreenImages::instance()
{
    static ScreenImages images;
    return images;
}

ScreenImage& ScreenImages::sized(HWND hWnd, const RECT& client, ScreenFormat format)
{
    ScreenImage& image = m_images[hWnd];
    const ScreenFormat wanted = format == ScreenFormat::None ? image.format : format;
    if (image.width != client.right || image.height != client.bottom || image.format != wanted) {
        image.width = client.right;
        image.height = client.bottom;
        image.format = wanted;
        image.pitch = pitchFor(image.width, wanted);
        // assign() zeroes the whole buffer, so no old pixels survive under a new pitch or format.
        image.pixels.assign(static_cast<size_t>(image.pitch) * static_cast<size_t>(image.height), 0);
    }
    return image;
}

bool ScreenImages::read(HWND hWnd, const std::function<void(const ScreenImage&)>& use) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_images.find(hWnd);
    if (found == m_images.end())
        return false;
    // The callback runs with the mutex held and must not call back into this class, since the
    // mutex is not recursive.
    use(found->second);
    return true;
}

void ScreenImages::forget(HWND hWnd)
{
    const std::lock_guard lock(m_mutex);
    m_images.erase(hWnd);
}

} // namespace platform::detail

bool platform::readScreenImage(HWND hWnd, ScreenImage& image)
{
    // The image is copied under the lock; without a stored image the caller's argument stays
    // untouched.
    return detail::ScreenImages::instance().read(hWnd, [&](const ScreenImage& found) { image = found; });
}
