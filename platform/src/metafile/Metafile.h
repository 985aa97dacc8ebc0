// A metafile handle's object: a copy of the metafile's bytes and its
// header, and the two record players that draw it through a Canvas.
#pragma once

#include "../gdi/GdiObjects.h"

#include <vector>

namespace platform::detail {

class Canvas;

struct MetafileObject final : GdiObject {
    enum class Format : uint8_t { Enhanced, Windows };
    MetafileObject() : GdiObject(ObjectKind::Metafile) {}
    Format format = Format::Enhanced;
    std::vector<uint8_t> bytes;
    ENHMETAHEADER header{};
    SIZE windowExtent{0, 0};  // a Windows metafile's first window extent, 0 when it sets none
};

// The picture an enhanced metafile's header describes, in the reference
// device's pixels: the frame (0.01 mm) converted through the reference
// size, else the bounds.
struct PictureRect {
    double left = 0;
    double top = 0;
    double width = 1;
    double height = 1;
};
PictureRect enhancedPicture(const ENHMETAHEADER& header);

// Reads a Windows metafile's header and its first window origin and extent
// into the object's header (bounds and frame in the window's units) and
// window extent; false when the bytes do not start with a Windows metafile
// header.
bool scanWindowsMetafile(MetafileObject& metafile);

// Play the records after the header; each stops at EOF or at a record that
// does not fit the file.
void playEnhanced(const std::vector<uint8_t>& bytes, const ENHMETAHEADER& header, Canvas& canvas);
void playWindows(const std::vector<uint8_t>& bytes, Canvas& canvas);

} // namespace platform::detail
