/*
 * Brings a window's texture up to date with its screen image and draws it, all on the path through
 * present(). attach() first finds or makes the renderer; the lambda handed to ScreenImages::read()
 * then copies the changed rectangles into the texture, and the drawing after it needs only the
 * texture. Each window's Target remembers the size and format its texture was made with, so a
 * changed image is noticed at the next present(). redraw() takes the same path with one oversized
 * rectangle.
 */
#include "SdlFrames.h"

#include "../ddraw/ScreenImages.h"
#include "../ddraw/PixelLayout.h"

namespace platform::detail {

namespace {

Uint32 textureFormat(ScreenFormat format)
{
    switch (format) {
    case ScreenFormat::Rgb565:
        return SDL_PIXELFORMAT_RGB565;
    case ScreenFormat::Rgb555:
        return SDL_PIXELFORMAT_RGB555;
    case ScreenFormat::Rgb24:
        return SDL_PIXELFORMAT_RGB24;
    case ScreenFormat::Palette8:
        return SDL_PIXELFORMAT_ARGB8888;
    case ScreenFormat::None:
        break;
    }
    return SDL_PIXELFORMAT_UNKNOWN;
}

} // namespace

void SdlFrames::redraw(HWND hWnd, SDL_Window* window)
{
    // The image size is not known here, so the rectangle is larger than the usual image and
    // present() clips it to the real one.
    present(hWnd, window, {RECT{0, 0, 0x7FFF, 0x7FFF}});
}

bool SdlFrames::attach(HWND hWnd, SDL_Window* window)
{
    Target& target = m_targets[hWnd];
    if (!target.renderer)
        target.renderer.reset(SDL_CreateRenderer(window, -1, 0));
    // The lookup above has already inserted an entry. It goes again when there is no renderer,
    // because showsFrames() takes an entry's presence as its answer.
    if (!target.renderer)
        m_targets.erase(hWnd);
    return m_targets.contains(hWnd);
}

void SdlFrames::present(HWND hWnd, SDL_Window* window, const std::vector<RECT>& rects)
{
    if (!attach(hWnd, window))
        return;
    Target& target = m_targets[hWnd];
    ScreenImages::instance().read(hWnd, [&](const ScreenImage& image) {
        const Uint32 format = textureFormat(image.format);
        if (format == SDL_PIXELFORMAT_UNKNOWN || image.width <= 0 || image.height <= 0)
            return;
        std::vector<RECT> changed = rects;
        // A new texture has no defined content, so the caller's rectangles are then replaced by
        // the whole image.
        if (!target.texture || target.width != image.width || target.height != image.height ||
            target.format != format) {
            target.texture.reset(SDL_CreateTexture(target.renderer.get(), format, SDL_TEXTUREACCESS_STREAMING,
                                                   image.width, image.height));
            if (!target.texture)
                return;
            SDL_SetTextureScaleMode(target.texture.get(), SDL_ScaleModeNearest);
            SDL_RenderSetLogicalSize(target.renderer.get(), image.width, image.height);
            target.width = image.width;
            target.height = image.height;
            target.format = format;
            changed.assign(1, RECT{0, 0, image.width, image.height});
        }
        const PixelView view{const_cast<uint8_t*>(image.pixels.data()), image.pitch, image.width, image.height,
                             image.format};
        for (RECT rect : changed) {
            if (!clipToView(view, rect))
                continue;
            const SDL_Rect area{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
            const int bpp = bytesPerPixel(image.format);
            const uint8_t* first = image.pixels.data() + static_cast<ptrdiff_t>(rect.top) * image.pitch +
                                   rect.left * bpp;
            // Other formats match the texture's byte layout, so their rows go over unchanged, with
            // the image's own pitch stepping from row to row.
            if (image.format != ScreenFormat::Palette8) {
                SDL_UpdateTexture(target.texture.get(), &area, first, image.pitch);
                continue;
            }
            m_converted.resize(static_cast<size_t>(area.w) * static_cast<size_t>(area.h));
            for (int y = 0; y < area.h; ++y) {
                const uint8_t* in = first + static_cast<ptrdiff_t>(y) * image.pitch;
                for (int x = 0; x < area.w; ++x) {
                    const PALETTEENTRY& e = image.palette[in[x]];
                    // Opaque alpha goes on top of the palette colour: red 255, green 128, blue 0
                    // becomes 0xFFFF8000.
                    m_converted[static_cast<size_t>(y) * area.w + x] =
                        0xFF000000u | (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
                }
            }
            SDL_UpdateTexture(target.texture.get(), &area, m_converted.data(), area.w * 4);
        }
    });
    // Without a texture there is nothing to show. An image of no usable format leaves an earlier
    // texture in place, which is then drawn again.
    if (!target.texture)
        return;
    SDL_SetRenderDrawColor(target.renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(target.renderer.get());
    SDL_RenderCopy(target.renderer.get(), target.texture.get(), nullptr, nullptr);
    SDL_RenderPresent(target.renderer.get());
}

} // namespace platform::detail
