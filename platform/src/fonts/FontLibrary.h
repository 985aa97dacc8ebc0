// The process's FreeType library, fontconfig and the faces opened from font
// files. FreeType's library object is not thread-safe: every use of it, of
// a face or of fontconfig happens while `lock()` is held.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::detail {

struct FontFile {
    std::string path;
    int index = 0;
    bool bold = false;    // the file's own style
    bool italic = false;
};

class FontLibrary {
public:
    static FontLibrary& instance();
    std::mutex& lock() { return m_lock; }

    // The rest needs the lock held.
    // The face of a font file, opened once and kept; null when it does not load.
    FT_Face face(const std::string& path, int index);
    // The file serving a face name (Windows-1252): the four data faces by
    // our own table, every other through fontconfig's best match.
    std::optional<FontFile> resolve(const std::string& face, bool bold, bool italic);
    // Every installed style of the family (UTF-8; empty: every family).
    struct Style {
        std::string family;  // UTF-8
        int weight = 0;      // fontconfig's scale
        bool italic = false;
    };
    std::vector<Style> list(const std::string& family);

private:
    FontLibrary() = default;
    bool start();

    std::mutex m_lock;
    bool m_started = false;
    bool m_finished = false;  // after FcFini at exit nothing is looked up any more
    FT_Library m_library = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> m_faces;
};

// The family our table serves a data face with, or null.
const char* substituteFamily(const std::string& face);

} // namespace platform::detail
