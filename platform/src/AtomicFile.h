// Replacing a file so that a crash at any moment leaves either the old or the
// new contents, never a torn file.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes `contents` to a temporary file in the same folder (created when
// missing), flushes it to disk, renames it over `path` and flushes the
// folder. On failure the old file is untouched and no temporary file is left.
bool replaceFileAtomically(const std::string& path, std::string_view contents);

} // namespace platform
