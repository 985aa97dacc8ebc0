// BMP files through SDL_LoadBMP, which needs no video and runs on any thread.
#include "../DialogPicture.h"

#include "SdlHandles.h"

#include <cstdint>
#include <cstring>

namespace platform::detail {

namespace {

uint32_t littleEndian(const unsigned char* bytes, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// Whether the size the file's header gives lies within the largest picture.
// Checked before SDL reads the file, as SDL makes room for the whole picture
// the header claims before it reads a pixel.
bool headerSizeInRange(SDL_RWops* stream)
{
    // File header (14 bytes), then the info header's size and the picture's
    // width and height: 16 bits each in the 12-byte OS/2 header, else 32
    // bits, the height negative for rows stored top-down.
    unsigned char header[26];
    if (SDL_RWread(stream, header, 1, sizeof header) != sizeof header || SDL_RWseek(stream, 0, RW_SEEK_SET) != 0)
        return false;
    const bool core = littleEndian(header + 14, 4) == 12;
    const int64_t width = core ? int64_t{littleEndian(header + 18, 2)}
                               : int64_t{static_cast<int32_t>(littleEndian(header + 18, 4))};
    int64_t height = core ? int64_t{littleEndian(header + 20, 2)}
                          : int64_t{static_cast<int32_t>(littleEndian(header + 22, 4))};
    if (height < 0)
        height = -height;
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

} // namespace

bool readBmpPicture(const char* linuxPath, DialogPicture& picture)
{
    const RwStreamPtr stream(SDL_RWFromFile(linuxPath, "rb"));
    if (!stream || !headerSizeInRange(stream.get()))
        return false;
    const SurfacePtr loaded(SDL_LoadBMP_RW(stream.get(), 0));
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
