// The file behind one registry hive: reading it into a tree and, for the
// user's hive, saving trees over it. The registry's lock guards each
// HiveFile; a HiveFile itself is not thread-safe.
//
// Writers hold "<file>.lock" shared from the creation of their temporary
// file "<file>.tmp-XXXXXX" to its rename. Opening the user's hive, when it
// finds temporary files, tries to take that lock alone; when no living writer
// holds it, it removes every temporary file that a killed save left behind.
#pragma once

#include <platform/RegistryFile.h>

#include <optional>
#include <string>

namespace platform::detail {

class HiveFile {
public:
    // Reads the hive at `path` (empty: none, an empty tree). A writable hive
    // is first cleared of stale temporary files; its file is never
    // overwritten when it exists but cannot be read.
    RegistryKey load(std::string path, bool writable);

    bool savable() const { return m_savable; }

    // Saves `root` over the file. When the file as read held lines that the
    // save drops (skipped lines, comments), the first save first keeps it
    // as it was under "<file>.bak". False leaves the file as it was.
    bool save(const RegistryKey& root);

private:
    std::string m_path;
    bool m_savable = false;
    std::optional<std::string> m_dropped; // the file as read, while a save would drop some of it
};

} // namespace platform::detail
