#include "DialogPicture.h"

#include <platform/WinPath.h>

#include <string>

namespace platform::detail {

bool loadDialogPicture(const DialogResource& resource, DialogPicture& picture)
{
    if (!resource.bmpFile.empty()) {
        std::string path;
        return linuxPath(resource.bmpFile.c_str(), path) && readBmpPicture(path.c_str(), picture);
    }
    const int width = resource.width;
    const int height = resource.height;
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        (!resource.pixels.empty() &&
         resource.pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)))
        return false;
    picture = {width, height, resource.pixels};
    return true;
}

#ifndef KULISSE_HAVE_SDL
bool readBmpPicture(const char*, DialogPicture&)
{
    return false;
}
#endif

} // namespace platform::detail
