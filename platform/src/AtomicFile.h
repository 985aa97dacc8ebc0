// Replacing a file so that a crash at any moment leaves either the old or the
// new contents, never a torn file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Creates the folder `path` lies in (and its parents) when it is missing.
bool createParentFolder(const std::string& path);

// Writes `contents` to a temporary file "<temporaryBase>.tmp-XXXXXX" (a name
// in the folder of `path`), flushes it to disk, renames it over `path` and
// flushes the folder; the folder is created when missing. On failure the old
// file is untouched and no temporary file is left. A process killed on the
// way can leave its temporary file behind.
bool replaceFileAtomically(const std::string& path, std::string_view contents, const std::string& temporaryBase);

// The paths of every "<temporaryBase>.tmp-*" file, such as killed
// replacements leave.
std::vector<std::string> temporaryFiles(const std::string& temporaryBase);
// Removes them. The caller makes sure no living writer still uses one.
void removeTemporaryFiles(const std::string& temporaryBase);

} // namespace platform
