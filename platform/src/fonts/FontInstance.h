// One realised font: a FreeType face at one pixel size, with its weight,
// slant, angle, metrics and glyph cache. FreeType and fontconfig start on
// first use; every call here takes the one lock that guards them, so fonts
// may be used from any thread.
#pragma once

#include <platform/Gdi.h>

#include "../gdi/Surface.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

class FontInstance {
public:
    // Resolves the face (our table, then fontconfig) and makes the font;
    // null when no font file loads at all.
    static std::shared_ptr<FontInstance> create(const LOGFONTA& font);
    // The same from a given font file (tests use it to pin the face).
    static std::shared_ptr<FontInstance> fromFile(const std::string& path, const LOGFONTA& font);
    ~FontInstance();
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    const TEXTMETRICA& metrics() const { return m_metrics; }
    const std::string& file() const { return m_file; }
    SIZE extent(std::u32string_view text);
    // Text with its cell's top-left corner at (x, y); `background` fills the
    // cell first when not null.
    void draw(const Surface& surface, int32_t x, int32_t y, std::u32string_view text, COLORREF colour,
              const COLORREF* background);

    struct Impl;

private:
    explicit FontInstance(std::unique_ptr<Impl> impl);
    static std::shared_ptr<FontInstance> open(const std::string& path, int index, const LOGFONTA& font);
    std::unique_ptr<Impl> m_impl;
    TEXTMETRICA m_metrics{};
    std::string m_file;
};

struct FontObject;
// The font behind a font object, made on first use for the stock font; null
// for a null object or a font that cannot be made.
std::shared_ptr<FontInstance> realisedFont(FontObject* font);

// The families (Windows-1252) that EnumFonts reports for `face` (empty:
// every installed family), with each style's weight and italic flag.
struct FontStyle {
    std::string family;
    LONG weight = FW_NORMAL;
    bool italic = false;
};
std::vector<FontStyle> installedStyles(const char* face);

} // namespace platform::detail
