/*
 * Finds font files through fontconfig and opens them with FreeType, starting both libraries on
 * first need. One path picks the single best file for a name and style, another opens a file and
 * keeps its face for later callers, and a third lists installed styles. Each passes through start,
 * which refuses once the exit handler has run. They share the library's state without locking it,
 * so the caller must hold lock() around them.
 */
#include "FontLibrary.h"

#include <platform/TextCodec.h>

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <memory>
#include <strings.h>

namespace platform::detail {

namespace {

struct Substitute {
    const char* face;
    const char* family;
};
constexpr Substitute kSubstitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Courier New", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"},
};

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

} // namespace

// The comparison ignores case. Null means there is no substitute, and callers then use the
// requested name.
const char* substituteFamily(const std::string& face)
{
    for (const Substitute& s : kSubstitutes)
        if (strcasecmp(face.c_str(), s.face) == 0)
            return s.family;
    return nullptr;
}

FontLibrary& FontLibrary::instance()
{
    // Never destroyed: fonts held by static objects outlive static destruction.
    static FontLibrary* library = new FontLibrary;
    return *library;
}

bool FontLibrary::start()
{
    if (!m_started) {
        // Set before the attempt, so a failed FreeType start is not repeated; every later call
        // just returns false.
        m_started = true;
        if (FT_Init_FreeType(&m_library) != 0)
            m_library = nullptr;
        FcInit();
        // fontconfig frees its configuration only in FcFini.
        std::atexit([] {
            FontLibrary& library = instance();
            const std::lock_guard guard(library.lock());
            // Set under the lock before FcFini, so fonts asked for later during exit are refused
            // instead of reaching a closed fontconfig.
            library.m_finished = true;
            FcFini();
        });
    }
    return m_library != nullptr && !m_finished;
}

// The library keeps ownership of the returned face, and callers with the same path and index share
// it. The index is part of the key because one file can hold several faces.
FT_Face FontLibrary::face(const std::string& path, int index)
{
    if (!start())
        return nullptr;
    const auto key = std::make_pair(path, index);
    if (const auto found = m_faces.find(key); found != m_faces.end())
        return found->second;
    FT_Face face = nullptr;
    // Bitmap-only faces are refused, as is a zero units_per_EM, which the scaling code divides by.
    // Such a face has already been opened, so it must be released.
    if (FT_New_Face(m_library, path.c_str(), index, &face) != 0 || !FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        if (face)
            FT_Done_Face(face);
        face = nullptr;
    }
    m_faces.emplace(key, face);  // a file that fails is not tried again
    return face;
}

// FcFontMatch returns the nearest font rather than an exact one, so an unknown family normally
// still yields a file, perhaps in another family or style.
std::optional<FontFile> FontLibrary::resolve(const std::string& face, bool bold, bool italic)
{
    if (!start())
        return std::nullopt;
    const char* substitute = substituteFamily(face);
    const std::string family = substitute ? substitute : cp1252ToUtf8(face);
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        return std::nullopt;
    if (!family.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Both substitution steps have to run before FcFontMatch: they apply the configured rules and
    // fill in the properties left unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    FontFile found;
    // The string belongs to the match, so it is copied before the match is freed.
    found.path = reinterpret_cast<const char*>(file);
    int value = 0;
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &value) == FcResultMatch)
        found.index = value;
    // These describe the file found, not the request; demibold and heavier count as bold.
    found.bold = FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &value) == FcResultMatch && value >= FC_WEIGHT_DEMIBOLD;
    found.italic = FcPatternGetInteger(match.get(), FC_SLANT, 0, &value) == FcResultMatch && value != FC_SLANT_ROMAN;
    return found;
}

std::vector<FontLibrary::Style> FontLibrary::list(const std::string& family)
{
    std::vector<Style> styles;
    if (!start())
        return styles;
    Pattern pattern(FcPatternCreate());
    // FcFontList returns only the properties named here, so any further one read in the loop must
    // be added.
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SLANT, nullptr));
    if (!pattern || !objects)
        return styles;
    // With no family added, the pattern is empty and matches every installed font.
    if (!family.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!set)
        return styles;
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* name = nullptr;
        // An entry without a family name cannot be reported and is skipped.
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch)
            continue;
        Style style;
        style.family = reinterpret_cast<const char*>(name);
        int value = 0;
        if (FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &value) == FcResultMatch)
            style.weight = value;
        // Oblique counts as italic, and a font with no slant recorded counts as upright.
        style.italic = FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &value) == FcResultMatch && value != FC_SLANT_ROMAN;
        styles.push_back(std::move(style));
    }
    return styles;
}

} // namespace platform::detail
