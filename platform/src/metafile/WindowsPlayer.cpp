// The record player for Windows metafiles (the 16-bit format).

#include "ByteCursor.h"
#include "Canvas.h"
#include "Metafile.h"

#include "../gdi/DibSource.h"

#include <platform/TextCodec.h>

#include <cstring>

namespace platform::detail {

namespace {

enum : uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_CREATEPALETTE = 0x00F7,
    META_SETBKMODE = 0x0102,
    META_SETTEXTALIGN = 0x012E,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_CREATEREGION = 0x06FF,
    META_EXTTEXTOUT = 0x0A32,
    META_DIBSTRETCHBLT = 0x0B41,
    META_STRETCHDIB = 0x0F43,
};

// The sum of the fields readHeader takes: five of 2 bytes and two of 4. The file states its header
// size in 16-bit words, hence the comparison with 18 / 2 = 9.
constexpr size_t kHeaderBytes = 18;
constexpr uint16_t ETO_OPAQUE = 2;
constexpr uint16_t ETO_CLIPPED = 4;

struct WindowsHeader {
    uint16_t objects = 0;
};

// Reads the fields one by one because they are packed: the 32-bit size sits at offset 6, where a
// plain struct would have padding. On success the cursor stands at the first record, which is
// where nextRecord has to start.
bool readHeader(ByteCursor& in, WindowsHeader& header)
{
    uint16_t type = 0, headerWords = 0, version = 0, objects = 0, parameters = 0;
    uint32_t size = 0, largest = 0;
    if (!in.u16(type) || !in.u16(headerWords) || !in.u16(version) || !in.u32(size) || !in.u16(objects)
        || !in.u32(largest) || !in.u16(parameters))
        return false;
    if ((type != 1 && type != 2) || headerWords != kHeaderBytes / 2)
        return false;
    header.objects = objects;
    return true;
}

// One record: its function and its parameters; false at the end or at a
// record that does not fit the file.
bool nextRecord(ByteCursor& file, uint16_t& function, ByteCursor& parameters)
{
    // The size counts 16-bit words and includes the record's own 3 words of size and function. A
    // size of 5 therefore means 2 words, or 4 bytes, of parameters.
    uint32_t words = 0;
    // words < 3 is tested before the subtraction, which would otherwise wrap around. Comparing
    // with left() / 2 instead of doubling words avoids an overflow on huge sizes.
    if (!file.u32(words) || !file.u16(function) || words < 3 || (words - 3) > file.left() / 2)
        return false;
    // The parameters get a cursor of their own, so a case that reads too little or too much cannot
    // shift the start of the next record.
    parameters = file.sub(static_cast<size_t>(words - 3) * 2);
    return true;
}

bool readPoints(ByteCursor& in, size_t count, std::vector<POINT>& out)
{
    // A point takes 4 bytes. Checking the count first bounds the resize by the data really present
    // and means the reads in the loop cannot run short.
    if (count > in.left() / 4)
        return false;
    out.resize(count);
    for (POINT& p : out) {
        int16_t x = 0, y = 0;
        in.i16(x);
        in.i16(y);
        p = {x, y};
    }
    return true;
}

void createFont(ByteCursor& in, Canvas& canvas)
{
    int16_t values[5] = {};
    for (int16_t& v : values)
        if (!in.i16(v))
            return;
    // All eight bytes are consumed, although only the first three are used, because the face name
    // starts right after them.
    uint8_t flags[8] = {};
    for (uint8_t& f : flags)
        if (!in.u8(f))
            return;
    LOGFONTA font{};
    font.lfHeight = values[0];
    font.lfWidth = values[1];
    font.lfEscapement = values[2];
    font.lfOrientation = values[3];
    font.lfWeight = values[4];
    font.lfItalic = flags[0];
    font.lfUnderline = flags[1];
    font.lfStrikeOut = flags[2];
    font.lfCharSet = DEFAULT_CHARSET;
    // The name may be cut short by the end of the record. At most LF_FACESIZE - 1 bytes are copied
    // into the zeroed structure, so a terminator always remains.
    const size_t faceBytes = std::min<size_t>(LF_FACESIZE - 1, in.left());
    std::memcpy(font.lfFaceName, in.here(), faceBytes);
    canvas.createFont(canvas.freeSlot(), font);
}

std::u32string bytesText(ByteCursor& in, size_t count)
{
    // The cursor stays where it was when the string does not fit, and the result is empty.
    if (count > in.left())
        return {};
    const std::string_view text(reinterpret_cast<const char*>(in.here()), count);
    in.skip((count + 1) & ~size_t{1});  // strings are padded to a whole word
    return cp1252ToCodePoints(text);
}

// META_STRETCHDIB and META_DIBSTRETCHBLT: the DIB fills the rest of the record.
void stretch(ByteCursor& in, bool withUsage, Canvas& canvas)
{
    // The raster operation comes first, then the usage word that only META_STRETCHDIB has, then
    // the eight coordinates, then the DIB.
    uint32_t rop = 0;
    uint16_t usage = DIB_RGB_COLORS;
    int16_t v[8] = {};  // source height, width, y, x; destination height, width, y, x
    if (!in.u32(rop) || (withUsage && !in.u16(usage)))
        return;
    for (int16_t& value : v)
        if (!in.i16(value))
            return;
    // Only a plain copy with RGB colours is drawn. The length test has to come before the memcpy
    // of the header below.
    if (rop != SRCCOPY || usage != DIB_RGB_COLORS || in.left() < sizeof(BITMAPINFOHEADER))
        return;
    BITMAPINFOHEADER h{};
    std::memcpy(&h, in.here(), sizeof h);
    // Up to 8 bits per pixel a colour table follows the header, and a biClrUsed of 0 means a full
    // one: 4 bits give 16 entries, 8 bits give 256. Deeper bitmaps are taken to have none.
    const size_t colours = h.biBitCount <= 8 ? (h.biClrUsed == 0 ? size_t{1} << h.biBitCount : h.biClrUsed) : 0;
    // The order matters: biSize is known to fit before it is subtracted from left(), and the limit
    // of 256 colours is tested before the multiplication.
    if (h.biSize < sizeof h || h.biSize > in.left() || colours > 256
        || colours * sizeof(RGBQUAD) > in.left() - h.biSize)
        return;
    // With a 40-byte header and 256 colours this is 40 + 1024 = 1064, the offset at which the
    // pixels begin.
    const size_t infoBytes = h.biSize + colours * sizeof(RGBQUAD);
    const auto dib = DibSource::make(in.here(), infoBytes, in.here() + infoBytes, in.left() - infoBytes);
    // The record lists its values backwards, so the indices run down: destination x, y, width,
    // height from v[7] to v[4], then the same for the source from v[3] to v[0].
    if (dib)
        canvas.stretchDib(v[7], v[6], v[5], v[4], *dib, v[3], v[2], v[1], v[0]);
}

} // namespace

bool scanWindowsMetafile(MetafileObject& metafile)
{
    // References into the object itself: the bytes must already be in place, and the header is
    // overwritten here.
    const std::vector<uint8_t>& bytes = metafile.bytes;
    ENHMETAHEADER& header = metafile.header;
    ByteCursor file(bytes.data(), bytes.size());
    WindowsHeader windows;
    if (!readHeader(file, windows))
        return false;
    header = {};
    header.nSize = sizeof header;
    header.nBytes = static_cast<DWORD>(bytes.size());
    header.nHandles = windows.objects;
    bool haveOrigin = false, haveExtent = false;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t function = 0;
    ByteCursor parameters(nullptr, 0);
    // Stops as soon as both values are found, so window changes later in the file do not affect
    // the header. A record too short to hold its pair leaves its flag false, and a later one can
    // still supply it.
    while (nextRecord(file, function, parameters) && function != META_EOF && !(haveOrigin && haveExtent)) {
        ++header.nRecords;
        if (function == META_SETWINDOWORG && !haveOrigin)
            haveOrigin = parameters.i16(y) && parameters.i16(x);
        else if (function == META_SETWINDOWEXT && !haveExtent)
            haveExtent = parameters.i16(cy) && parameters.i16(cx);
    }
    // Without an extent the bounds, frame and windowExtent stay zero, which PlayEnhMetaFile takes
    // as unknown. A missing origin merely counts as 0, 0.
    if (haveExtent) {
        // The right and bottom edges are inclusive: origin 10 and extent 100 give 10 to 109.
        header.rclBounds = {x, y, x + cx - 1, y + cy - 1};
        header.rclFrame = header.rclBounds;
        metafile.windowExtent = {cx, cy};
    }
    return true;
}

void playWindows(const std::vector<uint8_t>& bytes, Canvas& canvas)
{
    // The header is read again to find the object count and to move the cursor to the first
    // record.
    ByteCursor file(bytes.data(), bytes.size());
    WindowsHeader header;
    if (!readHeader(file, header))
        return;
    // The object table is sized before any record runs, since the create records ask the canvas
    // for a free slot.
    canvas.resizeObjects(header.objects);
    int16_t windowX = 0, windowY = 0;
    std::vector<POINT> points;
    uint16_t function = 0;
    ByteCursor in(nullptr, 0);
    while (nextRecord(file, function, in)) {
        // Parameters are stored last argument first, so y is read before x. Where reads are
        // chained with &&, a record that is too short draws nothing and the walk goes on with the
        // next one.
        int16_t a = 0, b = 0, c = 0, d = 0;
        uint16_t u = 0;
        uint32_t colour = 0;
        switch (function) {
        case META_EOF:
            return;
        case META_SETWINDOWORG:
            if (in.i16(windowY) && in.i16(windowX))
                canvas.setWindowOrg(windowX, windowY);
            break;
        case META_SETWINDOWEXT:
            // Height comes first in the record, so b is the height and a the width.
            if (in.i16(b) && in.i16(a))
                canvas.setPicture(0, 0, a, b);
            break;
        case META_SAVEDC:
            canvas.save();
            break;
        case META_RESTOREDC:
            if (in.i16(a))
                canvas.restore(a);
            break;
        case META_SETBKMODE:
            if (in.u16(u))
                canvas.setBkMode(u);
            break;
        case META_SETTEXTALIGN:
            if (in.u16(u))
                canvas.setTextAlign(u);
            break;
        case META_SETBKCOLOR:
            if (in.u32(colour))
                canvas.setBkColour(colour);
            break;
        case META_SETTEXTCOLOR:
            if (in.u32(colour))
                canvas.setTextColour(colour);
            break;
        case META_MOVETO:
            if (in.i16(b) && in.i16(a))
                canvas.moveTo(a, b);
            break;
        case META_LINETO:
            if (in.i16(b) && in.i16(a))
                canvas.lineTo(a, b);
            break;
        case META_RECTANGLE:
        case META_ELLIPSE:
            // bottom, right, top, left
            if (in.i16(d) && in.i16(c) && in.i16(b) && in.i16(a))
                function == META_RECTANGLE ? canvas.rectangle(a, b, c, d) : canvas.ellipse(a, b, c, d);
            break;
        case META_POLYGON:
        case META_POLYLINE:
            // The sign is tested before the cast, which would turn -1 into an enormous count.
            if (in.i16(a) && a >= 0 && readPoints(in, static_cast<size_t>(a), points))
                function == META_POLYGON ? canvas.polygons({points}) : canvas.polyline(points);
            break;
        case META_POLYPOLYGON: {
            std::vector<uint16_t> counts;
            // Each count takes 2 bytes, so after this test the reads below cannot fail and the
            // resize is bounded by the record.
            if (!in.u16(u) || u > in.left() / 2)
                break;
            counts.resize(u);
            for (uint16_t& count : counts)
                in.u16(count);
            std::vector<std::vector<POINT>> figures;
            for (const uint16_t count : counts) {
                // All the counts precede all the points, so each call continues where the previous
                // figure ended.
                if (!readPoints(in, count, points))
                    break;
                figures.push_back(points);
            }
            // Drawn only when every figure could be read; a record cut off in the middle draws
            // nothing, not a part of the shape.
            if (figures.size() == counts.size())
                canvas.polygons(figures);
            break;
        }
        case META_CREATEPENINDIRECT:
            // style, width (x, y), colour
            if (in.u16(u) && in.i16(a) && in.i16(b) && in.u32(colour))
                canvas.createPen(canvas.freeSlot(), u, a, colour);
            break;
        case META_CREATEBRUSHINDIRECT:
            if (in.u16(u) && in.u32(colour))
                canvas.createBrush(canvas.freeSlot(), u, colour);
            break;
        case META_CREATEFONTINDIRECT:
            createFont(in, canvas);
            break;
        case META_CREATEPALETTE:
        case META_CREATEPATTERNBRUSH:
        case META_DIBCREATEPATTERNBRUSH:
        case META_CREATEREGION:
            // Objects that are not drawn still take a slot. Select and delete records name objects
            // by slot number, so skipping one would make later numbers point at the wrong object.
            canvas.createPlaceholder(canvas.freeSlot());
            break;
        case META_SELECTOBJECT:
            if (in.u16(u))
                canvas.select(u);
            break;
        case META_DELETEOBJECT:
            if (in.u16(u))
                canvas.remove(u);
            break;
        case META_TEXTOUT: {
            if (!in.i16(a) || a < 0)
                break;
            // The position follows the string here, so bytesText has to step over the padding as
            // well: 5 characters occupy 6 bytes.
            const std::u32string text = bytesText(in, static_cast<size_t>(a));
            if (in.i16(d) && in.i16(c))
                canvas.text(c, d, text);
            break;
        }
        case META_EXTTEXTOUT: {
            uint16_t options = 0;
            if (!in.i16(b) || !in.i16(a) || !in.i16(c) || c < 0 || !in.u16(options))
                break;
            // A rectangle of four 16-bit values precedes the string only when one of these options
            // is set. It is not used, but without the skip its 8 bytes would be read as text.
            if ((options & (ETO_OPAQUE | ETO_CLIPPED)) != 0 && !in.skip(8))
                break;
            canvas.text(a, b, bytesText(in, static_cast<size_t>(c)));
            break;
        }
        case META_STRETCHDIB:
        case META_DIBSTRETCHBLT:
            stretch(in, function == META_STRETCHDIB, canvas);
            break;
        default:
            break;  // records the player does not draw
        }
    }
}

} // namespace platform::detail
