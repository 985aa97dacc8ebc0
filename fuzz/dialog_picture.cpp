// Feeds arbitrary bytes to the start dialog's picture as its BMP file on
// drive C:, as a game's data reaches it. A picture it takes has a size in
// range and one pixel for every place of it.

#include "../platform/src/DialogPicture.h"

#include "support/FuzzHome.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

using namespace platform::detail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzHome home;
    static const std::string file = home.home() + "/Start.bmp";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
    platform::DialogResource resource;
    resource.bmpFile = "C:\\Start.bmp";
    DialogPicture picture;
    if (!loadDialogPicture(resource, picture))
        return 0;
    if (picture.width <= 0 || picture.height <= 0 || picture.width > kMaxPictureSide ||
        picture.height > kMaxPictureSide ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
        std::abort();
    return 0;
}
