// Frames on SDL windows: a window that presents frames gets a renderer and
// one streaming texture of its screen image's size and format (an 8-bit
// image is converted through its palette into ARGB8888). Changed rectangles
// are copied into the texture under the image's lock, and the texture is
// drawn scaled to the window with its aspect ratio kept (black bars,
// nearest-neighbour); SDL maps mouse positions back to image coordinates.
// Used on the SDL thread only.
#pragma once

#include <platform/WinTypes.h>

#include <SDL.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::detail {

class SdlFrames {
public:
    // Makes the window's renderer now (SDL may make a new native window
    // for it, which must not happen after full screen was entered); false
    // when it cannot be had.
    bool attach(HWND hWnd, SDL_Window* window);
    // Copies the rectangles of the window's screen image into its texture
    // (all of it when the texture is new) and shows it.
    void present(HWND hWnd, SDL_Window* window, const std::vector<RECT>& rects);
    // Shows the whole image again (an expose, a new palette).
    void redraw(HWND hWnd, SDL_Window* window);
    bool showsFrames(HWND hWnd) const { return m_targets.contains(hWnd); }
    void forget(HWND hWnd) { m_targets.erase(hWnd); }

private:
    struct RendererDeleter {
        void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };
    struct Target {
        std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
        std::unique_ptr<SDL_Texture, RendererDeleter> texture;
        int width = 0;
        int height = 0;
        Uint32 format = 0;
    };

    std::unordered_map<HWND, Target> m_targets;
    std::vector<uint32_t> m_converted;  // one 8-bit rectangle through its palette
};

} // namespace platform::detail
