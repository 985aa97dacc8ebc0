// BMP files through SDL_LoadBMP, which needs no video and runs on any thread.
#include "../DialogPicture.h"

#include "SdlHandles.h"

#include <cstring>

namespace platform::detail {

bool readBmpPicture(const char* linuxPath, DialogPicture& picture)
{
    const SurfacePtr loaded(SDL_LoadBMP(linuxPath));
    if (!loaded || loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxPictureSide || loaded->h > kMaxPictureSide)
        return false;
    const SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb || SDL_LockSurface(argb.get()) != 0)
        return false;
    const auto width = static_cast<size_t>(argb->w);
    std::vector<uint32_t> pixels(width * static_cast<size_t>(argb->h));
    const auto* row = static_cast<const unsigned char*>(argb->pixels);
    for (int y = 0; y < argb->h; ++y, row += argb->pitch)
        std::memcpy(&pixels[static_cast<size_t>(y) * width], row, width * sizeof(uint32_t));
    SDL_UnlockSurface(argb.get());
    picture = {argb->w, argb->h, std::move(pixels)};
    return true;
}

} // namespace platform::detail
