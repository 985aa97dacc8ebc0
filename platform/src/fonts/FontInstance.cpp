/*
 * Turns a LOGFONTA into a sized FreeType face with metrics, then measures and draws text from
 * cached one-bit glyph bitmaps. Both ways of making a font end in open, which works out the em,
 * the transform and the metrics once. Measuring and drawing then fetch glyphs through the same
 * cache, which renders each one when it is first needed. Instances can share one FT_Face but own
 * their FT_Size, so the size and transform must be set again before glyphs are loaded, with the
 * library lock held.
 */
#include "FontInstance.h"

#include "../gdi/Raster.h"
#include "FontLibrary.h"

#include <platform/TextCodec.h>

#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>

namespace platform::detail {

namespace {

constexpr int32_t kDefaultEm = 12;
constexpr int32_t kMaxEm = 2048;
// A font keeps at most this many glyphs; then its cache starts again.
constexpr size_t kMaxCachedGlyphs = 4096;
// The slant of a synthetic italic (FreeType's own oblique).
constexpr double kObliqueShear = 0x0366A / 65536.0;

// A glyph left at its defaults has no advance and no bits, so it draws nothing and takes no room.
// That is how a failed load appears to callers.
struct Glyph {
    int32_t advance = 0;     // whole pixels along an unturned line
    FT_Vector turned{};      // 26.6 advance of the turned glyph (y up)
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t rows = 0;
    int32_t pitch = 0;
    std::vector<uint8_t> bits;  // one bit per pixel, most significant first
};

// Converts font units to pixels at the given em. With 2048 units per em and an em of 12, 1901
// units are 11.14 pixels: 12 when rounding up, 11 when rounding to nearest.
int32_t scaled(int64_t units, int32_t em, int64_t unitsPerEm, bool up)
{
    const int64_t product = units * em;
    if (up)
        return static_cast<int32_t>((product + unitsPerEm - 1) / unitsPerEm);
    return static_cast<int32_t>(std::llround(static_cast<double>(product) / static_cast<double>(unitsPerEm)));
}

// Rounds 26.6 fixed point to the nearest pixel, halves upwards: 95 gives 1 and 96 gives 2.
int32_t roundPixels(FT_Pos v) { return static_cast<int32_t>((v + 32) >> 6); }

} // namespace

struct FontInstance::Impl {
    FT_Face face = nullptr;
    // Owned by this font, unlike the face, and released by hand because Impl has no destructor of
    // its own.
    FT_Size size = nullptr;
    int32_t em = kDefaultEm;
    bool embolden = false;
    bool transformed = false;
    FT_Matrix matrix{0x10000, 0, 0, 0x10000};
    double angle = 0;  // radians, counter-clockwise
    int32_t ascent = 0;
    int32_t height = 0;
    bool underline = false;
    bool strikeOut = false;
    int32_t underlineTop = 0;  // rows below the baseline
    int32_t underlineThickness = 1;
    int32_t strikeTop = 0;     // rows above the baseline
    int32_t strikeThickness = 1;
    // The character alone is enough as a key, because size, weight, slant and angle are fixed for
    // the life of the Impl.
    std::unordered_map<char32_t, Glyph> glyphs;

    // Loads the glyph with hinting for monochrome output; the lock is held.
    bool load(FT_UInt index, const FT_Matrix* turn)
    {
        // The transform stays on the shared face after a load, so it is set every time; null puts
        // back the identity and clears what another font may have left.
        FT_Set_Transform(face, const_cast<FT_Matrix*>(turn), nullptr);
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0)
            return false;
        // This changes the outline and its advance, so it has to come before either the advance is
        // read or the glyph is rendered.
        if (embolden)
            FT_GlyphSlot_Embolden(face->glyph);
        return true;
    }

    // The caller holds the library lock. The reference stays good while the map grows, but a later
    // call may clear a full cache, so finish with one glyph before asking for the next.
    const Glyph& glyph(char32_t cp)
    {
        if (const auto found = glyphs.find(cp); found != glyphs.end())
            return found->second;
        if (glyphs.size() >= kMaxCachedGlyphs)
            glyphs.clear();
        // The entry is made before anything can fail, so a character that cannot be loaded is
        // remembered as blank and not tried again.
        Glyph& g = glyphs[cp];
        FT_Activate_Size(size);
        const FT_UInt index = FT_Get_Char_Index(face, cp);
        if (!load(index, nullptr))
            return g;
        // The advance comes from an untransformed load, so measured widths do not depend on the
        // angle. A transformed font then loads the glyph a second time for its turned bitmap and
        // pen step.
        g.advance = roundPixels(face->glyph->advance.x);
        if (transformed && !load(index, &matrix))
            return g;
        g.turned = face->glyph->advance;
        // An unturned pen moves by the rounded advance, so the drawn text is as wide as extent
        // says: 7 pixels become 448 in 26.6 units.
        if (!transformed)
            g.turned = {static_cast<FT_Pos>(g.advance) * 64, 0};
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0)
            return g;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        // A blank such as a space may have no buffer. Its advances are already stored, so it still
        // moves the pen.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || bitmap.buffer == nullptr)
            return g;
        g.left = face->glyph->bitmap_left;
        g.top = face->glyph->bitmap_top;
        g.width = static_cast<int32_t>(bitmap.width);
        g.rows = static_cast<int32_t>(bitmap.rows);
        // Rows are packed without FreeType's padding; a width of 9 takes 2 bytes.
        g.pitch = (g.width + 7) / 8;
        g.bits.resize(static_cast<size_t>(g.pitch) * static_cast<size_t>(g.rows));
        for (int32_t row = 0; row < g.rows; ++row) {
            // A negative pitch means the bottom row comes first in memory. With 3 rows and a pitch
            // of -2, the top row is read from offset 4, so the copy always runs from top to
            // bottom.
            const int64_t offset = bitmap.pitch >= 0 ? static_cast<int64_t>(row) * bitmap.pitch
                                                     : static_cast<int64_t>(g.rows - 1 - row) * -bitmap.pitch;
            std::memcpy(g.bits.data() + static_cast<size_t>(row) * static_cast<size_t>(g.pitch),
                        bitmap.buffer + offset, static_cast<size_t>(g.pitch));
        }
        return g;
    }
};

FontInstance::FontInstance(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

FontInstance::~FontInstance()
{
    // Releasing the size alters the shared face, which other threads may be using. The face itself
    // stays with the library.
    const std::lock_guard guard(FontLibrary::instance().lock());
    FT_Done_Size(m_impl->size);
}

std::shared_ptr<FontInstance> FontInstance::create(const LOGFONTA& font)
{
    FontLibrary& library = FontLibrary::instance();
    std::optional<FontFile> file;
    {
        // This guard ends with the block, because open takes the same lock for itself.
        const std::lock_guard guard(library.lock());
        const std::string face(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
        file = library.resolve(face, font.lfWeight >= 600, font.lfItalic != 0);
    }
    if (!file)
        return nullptr;
    return open(file->path, file->index, font);
}

// The face name plays no part here, but size, weight, slant and angle are still taken from the
// LOGFONTA, including synthetic bold and italic.
std::shared_ptr<FontInstance> FontInstance::fromFile(const std::string& path, const LOGFONTA& font)
{
    return open(path, 0, font);
}

// Holds the lock from start to end, as the face is shared and the glyph call near the end relies
// on it.
std::shared_ptr<FontInstance> FontInstance::open(const std::string& path, int index, const LOGFONTA& font)
{
    FontLibrary& library = FontLibrary::instance();
    const std::lock_guard guard(library.lock());
    FT_Face face = library.face(path, index);
    if (face == nullptr)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->face = face;
    if (FT_New_Size(face, &impl->size) != 0) {
        impl->size = nullptr;
        return nullptr;
    }
    // FT_Set_Pixel_Sizes acts on the face's active size. Without this step it would resize
    // whichever font used the face last.
    FT_Activate_Size(impl->size);

    const int64_t unitsPerEm = face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    // FreeType marks an absent OS/2 table with version 0xFFFF. A table whose two Windows extents
    // are both zero is passed over as well, in favour of the face's own values.
    const bool windowsMetrics = os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0;
    const int64_t ascender = windowsMetrics ? os2->usWinAscent : face->ascender;
    // The face's descender is negative below the baseline while usWinDescent is positive, hence
    // the change of sign.
    const int64_t descender = windowsMetrics ? os2->usWinDescent : -face->descender;
    // A negative lfHeight gives the em directly, a positive one gives the whole cell height, and
    // zero takes the default. For a cell of 2384 units with 2048 per em, a height of 16 gives
    // (32768 + 1192) / 2384, an em of 14, whereas -16 gives 16.
    const int64_t requested = font.lfHeight;
    int64_t em = kDefaultEm;
    if (requested < 0)
        em = -requested;
    else if (requested > 0 && ascender + descender > 0)
        em = (requested * unitsPerEm + (ascender + descender) / 2) / (ascender + descender);
    // The clamp makes the narrowing lossless and keeps the em from reaching 0.
    impl->em = static_cast<int32_t>(std::clamp<int64_t>(em, 1, kMaxEm));
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(impl->em)) != 0) {
        // No FontInstance owns the size yet, so this path must release it.
        FT_Done_Size(impl->size);
        return nullptr;
    }

    const LONG weight = font.lfWeight == 0 ? FW_NORMAL : font.lfWeight;
    const bool faceBold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    const bool faceItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    // Bold is synthesised only when the face found is not bold already; otherwise it would be
    // thickened twice. Slant follows the same rule below.
    impl->embolden = weight >= 600 && !faceBold;
    const bool oblique = font.lfItalic != 0 && !faceItalic;
    impl->angle = font.lfEscapement / 10.0 * std::numbers::pi / 180.0;
    // lfEscapement is in tenths of a degree, so multiples of 3600 are full turns and need no
    // transform.
    impl->transformed = oblique || font.lfEscapement % 3600 != 0;
    const double c = std::cos(impl->angle);
    const double s = std::sin(impl->angle);
    const double k = oblique ? kObliqueShear : 0.0;
    const auto fixed = [](double v) { return static_cast<FT_Fixed>(std::lround(v * 65536.0)); };
    // The glyph is slanted first and turned afterwards. An escapement of 900 without slant gives
    // 0, -1, 1, 0, which takes a point on the baseline straight up, since y points up here.
    impl->matrix = {fixed(c), fixed(k * c - s), fixed(s), fixed(k * s + c)};

    const int32_t E = impl->em;
    TEXTMETRICA metrics{};
    metrics.tmAscent = scaled(ascender, E, unitsPerEm, true);
    metrics.tmDescent = scaled(descender, E, unitsPerEm, true);
    // Ascent and descent are each rounded up first and then added, so the height always equals
    // their sum.
    metrics.tmHeight = metrics.tmAscent + metrics.tmDescent;
    metrics.tmInternalLeading = metrics.tmHeight - E;
    if (hhea) {
        // The Windows cell may already cover part of the line gap, so only the rest counts. A gap
        // of 200 with cells of 2384 and 2300 units leaves 116; a gap of 67 would go negative and
        // is reported as 0.
        const int64_t gap = hhea->Line_Gap - ((ascender + descender) - (hhea->Ascender - hhea->Descender));
        metrics.tmExternalLeading = std::max(0, scaled(gap, E, unitsPerEm, false));
    }
    metrics.tmMaxCharWidth = scaled(face->bbox.xMax - face->bbox.xMin, E, unitsPerEm, false);
    metrics.tmWeight = weight;
    metrics.tmDigitizedAspectX = 96;
    metrics.tmDigitizedAspectY = 96;
    metrics.tmFirstChar = 0x20;
    metrics.tmLastChar = 0xFF;
    metrics.tmDefaultChar = 0x1F;
    metrics.tmBreakChar = 0x20;
    metrics.tmItalic = font.lfItalic ? 1 : 0;
    metrics.tmUnderlined = font.lfUnderline ? 1 : 0;
    metrics.tmStruckOut = font.lfStrikeOut ? 1 : 0;
    // TrueType, vector, and (the bit's Win32 meaning) variable pitch.
    metrics.tmPitchAndFamily = static_cast<BYTE>(0x04 | 0x02 | (FT_IS_FIXED_WIDTH(face) ? 0 : 0x01));

    impl->ascent = metrics.tmAscent;
    impl->height = metrics.tmHeight;
    impl->underline = font.lfUnderline != 0;
    impl->strikeOut = font.lfStrikeOut != 0;
    impl->underlineThickness = std::max(1, scaled(face->underline_thickness, E, unitsPerEm, false));
    // FreeType gives the centre of the underline with y up, so the sign is turned and half the
    // thickness taken off to get the top row.
    impl->underlineTop = scaled(-face->underline_position, E, unitsPerEm, false) - impl->underlineThickness / 2;
    if (os2 && os2->version != 0xFFFF) {
        impl->strikeThickness = std::max(1, scaled(os2->yStrikeoutSize, E, unitsPerEm, false));
        impl->strikeTop = scaled(os2->yStrikeoutPosition, E, unitsPerEm, false);
    } else {
        impl->strikeThickness = impl->underlineThickness;
        impl->strikeTop = metrics.tmAscent / 3;
    }

    // From here the instance's destructor releases the size. The constructor is private, so
    // make_shared could not call it.
    std::shared_ptr<FontInstance> made(new FontInstance(std::move(impl)));
    if (windowsMetrics && os2->xAvgCharWidth > 0)
        metrics.tmAveCharWidth = scaled(os2->xAvgCharWidth, E, unitsPerEm, false);
    else
        metrics.tmAveCharWidth = made->m_impl->glyph(U'x').advance;
    made->m_metrics = metrics;
    made->m_file = path;
    return made;
}

// Adds up unturned advances, so turned text reports its length along the line rather than its
// bounding box. Empty text has width 0 but still the full height.
SIZE FontInstance::extent(std::u32string_view text)
{
    const std::lock_guard guard(FontLibrary::instance().lock());
    int64_t width = 0;
    for (const char32_t cp : text)
        width += m_impl->glyph(cp).advance;
    return SIZE{static_cast<LONG>(std::min<int64_t>(width, INT32_MAX)), m_metrics.tmHeight};
}

void FontInstance::draw(const Surface& surface, int32_t x, int32_t y, std::u32string_view text, COLORREF colour,
                        const COLORREF* background)
{
    if (surface.empty())
        return;
    const double c = std::cos(m_impl->angle);
    const double s = std::sin(m_impl->angle);
    // Along the line (c, -s) and down the cell (s, c), in screen coordinates.
    const auto at = [&](double along, double down) {
        return POINT{static_cast<LONG>(std::lround(x + along * c + down * s)),
                     static_cast<LONG>(std::lround(y - along * s + down * c))};
    };
    // Fills a strip of the cell as a four-cornered figure, so that the background and the lines
    // follow the text's angle.
    const auto band = [&](double width, double top, double bottom, COLORREF fill) {
        const Figure figure{at(0, top), at(width, top), at(width, bottom), at(0, bottom)};
        drawFigures(surface, std::span(&figure, 1), Pen{true, 0, 0}, Brush{false, fill});
    };
    // extent takes the lock itself, so the width is measured before the guard below.
    const double width = extent(text).cx;
    if (background)
        band(width, 0, m_impl->height, *background);

    const std::lock_guard guard(FontLibrary::instance().lock());
    const uint32_t pixel = surface.pixelOf(colour);
    // Glyphs are placed from the baseline, which lies one ascent below the cell's top.
    const POINT origin = at(0, m_impl->ascent);
    // The pen keeps 26.6 fractions and is rounded only for placing each glyph, so rounding errors
    // do not build up along a turned line.
    FT_Pos penX = static_cast<FT_Pos>(origin.x) * 64;
    FT_Pos penY = static_cast<FT_Pos>(origin.y) * 64;
    for (const char32_t cp : text) {
        const Glyph& g = m_impl->glyph(cp);
        const int64_t left = roundPixels(penX) + g.left;
        const int64_t top = roundPixels(penY) - g.top;
        for (int32_t row = 0; row < g.rows; ++row) {
            const int64_t py = top + row;
            if (py < 0 || py >= surface.height)
                continue;
            const uint8_t* bits = g.bits.data() + static_cast<size_t>(row) * static_cast<size_t>(g.pitch);
            int32_t col = 0;
            while (col < g.width) {
                if (((bits[col / 8] >> (7 - col % 8)) & 1) == 0) {
                    ++col;
                    continue;
                }
                // Neighbouring set bits are joined into one span from start up to, but not
                // including, col. Column 10, for example, is read from byte 1 with a shift of 5.
                const int32_t start = col;
                while (col < g.width && ((bits[col / 8] >> (7 - col % 8)) & 1) != 0)
                    ++col;
                // Clamping in 64 bits makes the narrowing below lossless. A run from -3 to 2
                // becomes -1 to 2, and one wholly off the left edge becomes empty, -1 to -1.
                const int64_t x0 = std::clamp<int64_t>(left + start, -1, surface.width);
                const int64_t x1 = std::clamp<int64_t>(left + col, -1, surface.width);
                surface.fillSpan(static_cast<int32_t>(py), static_cast<int32_t>(x0), static_cast<int32_t>(x1), pixel);
            }
        }
        penX += g.turned.x;
        // FreeType's y points up and the screen's down, hence the subtraction.
        penY -= g.turned.y;
    }
    if (m_impl->underline)
        band(width, m_impl->ascent + m_impl->underlineTop,
             m_impl->ascent + m_impl->underlineTop + m_impl->underlineThickness, colour);
    // strikeTop counts upwards from the baseline, so it is subtracted where underlineTop was
    // added.
    if (m_impl->strikeOut)
        band(width, m_impl->ascent - m_impl->strikeTop, m_impl->ascent - m_impl->strikeTop + m_impl->strikeThickness,
             colour);
}

// A null face walks every installed family and keeps the first style met for each; a named face
// gets all its styles.
std::vector<FontStyle> installedStyles(const char* face)
{
    FontLibrary& library = FontLibrary::instance();
    const std::lock_guard guard(library.lock());
    const std::string requested = face ? face : "";
    const char* substitute = substituteFamily(requested);
    const std::string family = substitute ? substitute : cp1252ToUtf8(requested);
    std::vector<FontStyle> styles;
    for (const FontLibrary::Style& style : library.list(family)) {
        const bool seen = std::any_of(styles.begin(), styles.end(), [&](const FontStyle& s) {
            return face == nullptr && s.family == utf8ToCp1252(style.family);
        });
        if (seen)
            continue;  // one entry per family when every family is listed
        FontStyle out;
        // A named face is reported under the name asked for, even when a substitute supplies it:
        // asking for Arial lists Liberation Sans styles as Arial.
        out.family = face ? requested : utf8ToCp1252(style.family);
        out.weight = style.weight >= 200 ? FW_BOLD : FW_NORMAL;  // fontconfig's bold is 200
        out.italic = style.italic;
        styles.push_back(std::move(out));
    }
    return styles;
}

} // namespace platform::detail
