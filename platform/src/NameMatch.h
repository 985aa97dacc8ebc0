// Comparing file names the way Windows does: without regard to the case of
// Windows-1252 letters, with '*' and '?' wildcards. Names on disk are UTF-8;
// a name counts only when it has an exact Windows-1252 form.
#pragma once

#include "Cp1252Case.h"

#include <string>
#include <string_view>

namespace platform::detail {

// The Windows-1252 form of a name read from disk; false when it has none
// (it would not survive the way back to UTF-8).
bool entryNameToCp1252(std::string_view utf8, std::string& cp1252);

// Whether the on-disk name `entryUtf8` equals the Windows-1252 `name` without
// regard to case.
bool sameNameIgnoringCase(std::string_view entryUtf8, std::string_view name);

// Whether the Windows-1252 `name` matches `pattern` ('*' any run, '?' any
// one character, case ignored). A pattern ending in ".*" also matches the
// name without an extension, so "*.*" matches every name.
bool matchesFindPattern(std::string_view pattern, std::string_view name);

bool hasWildcards(std::string_view name);

// Looks `name` (Windows-1252) up in `folder` without regard to case and
// stores the on-disk spelling in `found`: the exact spelling when it exists,
// else the first match in byte order. False when nothing matches or the
// folder cannot be read.
bool findEntryIgnoringCase(const std::string& folder, std::string_view name, std::string& found);

} // namespace platform::detail
