// The user's private runtime folder, where lock files and the sockets of
// published windows live: $XDG_RUNTIME_DIR when it is usable, else
// /tmp/kulisse-<uid>, created with mode 0700.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::detail {

// Whether `path` is a real folder (not a symbolic link) owned by this user
// that no one else may enter. With `exactMode` the mode must be exactly
// 0700; otherwise only the group and other bits must be clear.
bool isPrivateFolder(const std::string& path, bool exactMode);

// The runtime folder, or nothing when the fallback exists in a form that is
// not this user's private folder (it is then never used).
std::optional<std::string> runtimeFolder();

// A file name in the runtime folder for a kernel-object name: `kind`, a
// 64-bit FNV-1a hash of the name in hex and `suffix`. Hashing keeps names of
// any bytes and length to a short, safe file name.
std::string runtimeFileName(std::string_view kind, std::string_view name, std::string_view suffix);

uint64_t fnv1a64(std::string_view bytes);

} // namespace platform::detail
