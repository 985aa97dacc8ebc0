// Builds without FFmpeg play test streams only.
#ifndef KULISSE_HAVE_FFMPEG

#include "FrameSource.h"

#include <platform/Diagnostics.h>

namespace platform::detail {

std::unique_ptr<FrameSource> openFileSource(const std::string& path, bool, HRESULT& error)
{
    printWarning("video: \"%s\": this build has no video decoder", path.c_str());
    error = VFW_E_UNKNOWN_FILE_TYPE;
    return nullptr;
}

} // namespace platform::detail

#endif
