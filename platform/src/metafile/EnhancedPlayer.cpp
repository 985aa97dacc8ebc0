// The record player for enhanced metafiles.

#include "ByteCursor.h"
#include "Canvas.h"
#include "Metafile.h"

#include "../gdi/DibSource.h"

#include <platform/TextCodec.h>

#include <algorithm>
#include <cstring>

namespace platform::detail {

namespace {

// The record types playEnhanced() acts on. The names ending in 16 carry 16-bit coordinates and
// share their reader with the 32-bit form.
enum : uint32_t {
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_LINETO = 54,
    EMR_BITBLT = 76,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_EXTCREATEPEN = 95,
};

// Set in a handle that names a stock object instead of a table slot: 0x80000007 is stock object 7,
// the black pen.
constexpr uint32_t kStockFlag = 0x80000000;
// The raster operation that paints with the brush alone and needs no source bitmap.
constexpr DWORD PATCOPY = 0x00F00021;
constexpr size_t kMaxHandles = 0x10000;

// Reads `count` points of 16 or 32-bit coordinates; false when they do not fit.
bool readPoints(ByteCursor& in, uint32_t count, bool wide, std::vector<POINT>& out)
{
    // Dividing the bytes left avoids a product that could overflow, and checking before the resize
    // keeps a false count from claiming memory the record does not back. With 40 bytes left, 5
    // wide or 10 narrow points fit. The reads below therefore cannot fail, and their results are
    // ignored.
    if (count > in.left() / (wide ? 8 : 4))
        return false;
    out.resize(count);
    for (POINT& p : out) {
        if (wide) {
            in.i32(p.x);
            in.i32(p.y);
        } else {
            int16_t x = 0, y = 0;
            in.i16(x);
            in.i16(y);
            p = {x, y};
        }
    }
    return true;
}

// EMR_POLYGON and friends: bounds, count, points.
bool readPoly(ByteCursor& in, bool wide, std::vector<POINT>& points)
{
    uint32_t count = 0;
    // The 16 bytes skipped are the bounding rectangle, which drawing does not need.
    return in.skip(16) && in.u32(count) && readPoints(in, count, wide, points);
}

// EMR_POLYPOLYGON and friends: bounds, figure count, point count, counts, points.
bool readPolyPoly(ByteCursor& in, bool wide, std::vector<std::vector<POINT>>& figures)
{
    uint32_t figureCount = 0, pointCount = 0;
    // Each figure's count takes 4 bytes, so a figure count larger than the rest of the record
    // could hold is refused before the vector is allocated.
    if (!in.skip(16) || !in.u32(figureCount) || !in.u32(pointCount) || figureCount > in.left() / 4)
        return false;
    std::vector<uint32_t> counts(figureCount);
    // Summed in 64 bits so that large counts cannot wrap round to match pointCount.
    uint64_t total = 0;
    for (uint32_t& c : counts) {
        in.u32(c);
        total += c;
    }
    // This equality keeps the slices below inside the point list.
    if (total != pointCount)
        return false;
    std::vector<POINT> all;
    if (!readPoints(in, pointCount, wide, all))
        return false;
    // The caller reuses the vector from record to record, so old figures go first. Counts of 3 and
    // 4 then take points 0 to 2 and 3 to 6.
    figures.clear();
    size_t at = 0;
    for (const uint32_t c : counts) {
        figures.emplace_back(all.begin() + static_cast<ptrdiff_t>(at), all.begin() + static_cast<ptrdiff_t>(at + c));
        at += c;
    }
    return true;
}

bool readRect(ByteCursor& in, RECT& r)
{
    // Stops at the first field that does not fit, so on false the rectangle may be partly filled
    // and must not be used.
    return in.i32(r.left) && in.i32(r.top) && in.i32(r.right) && in.i32(r.bottom);
}

// A DIB inside the record: header at offInfo (cbInfo bytes), lines at offBits (cbBits).
std::optional<DibSource> recordDib(const uint8_t* record, size_t recordSize, uint32_t offInfo, uint32_t cbInfo,
                                   uint32_t offBits, uint32_t cbBits)
{
    // Offsets count from the start of the record, its 8-byte head included. Each size is compared
    // with what remains after its offset, since adding the two could overflow: in a record of 100
    // bytes, offset 80 with size 40 fails because only 20 remain.
    if (offInfo > recordSize || cbInfo > recordSize - offInfo || offBits > recordSize || cbBits > recordSize - offBits)
        return std::nullopt;
    return DibSource::make(record + offInfo, cbInfo, record + offBits, cbBits);
}

// Decodes little-endian UTF-16 to code points. The caller must have checked that 2 * units bytes
// are readable.
std::u32string utf16Text(const uint8_t* data, size_t units)
{
    std::u32string text;
    text.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        // Put together from single bytes because text in a record need not be aligned for 16-bit
        // access.
        const char32_t unit = static_cast<char32_t>(data[2 * i] | (data[2 * i + 1] << 8));
        // A high surrogate joins with a low one right after it: D83D DE00 becomes 1F600. A
        // surrogate without its partner is passed on as it stands.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
            const char32_t low = static_cast<char32_t>(data[2 * i + 2] | (data[2 * i + 3] << 8));
            if (low >= 0xDC00 && low < 0xE000) {
                text.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        text.push_back(unit);
    }
    return text;
}

// Expects the cursor just past the record head, at the slot number followed by the wide-character
// LOGFONT. A record that ends before the face name creates nothing.
void createFont(ByteCursor& in, Canvas& canvas)
{
    uint32_t slot = 0;
    LOGFONTA font{};
    uint8_t bytes[8] = {};
    if (!in.u32(slot) || !in.i32(font.lfHeight) || !in.i32(font.lfWidth) || !in.i32(font.lfEscapement)
        || !in.i32(font.lfOrientation) || !in.i32(font.lfWeight))
        return;
    // All eight one-byte fields must be read to reach the face name, though only the first three
    // are used; the record's character set gives way to DEFAULT_CHARSET.
    for (uint8_t& b : bytes)
        if (!in.u8(b))
            return;
    font.lfItalic = bytes[0];
    font.lfUnderline = bytes[1];
    font.lfStrikeOut = bytes[2];
    font.lfCharSet = DEFAULT_CHARSET;
    // The face: up to 32 UTF-16 units, ended by a NUL.
    const size_t units = std::min<size_t>(32, in.left() / 2);
    std::u32string face = utf16Text(in.here(), units);
    // Cuts at the first NUL. Without one, find() returns the end and all the units read are kept.
    face.resize(std::find(face.begin(), face.end(), U'\0') - face.begin());
    std::string utf8;
    // LOGFONTA holds a Windows-1252 name and the converter takes UTF-8, so the code points are
    // encoded first: U+00E9 becomes the bytes C3 A9.
    for (const char32_t c : face) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += '?';  // beyond every Windows-1252 character
        }
    }
    // The structure was zeroed, so copying at most LF_FACESIZE - 1 characters leaves the name
    // terminated.
    std::strncpy(font.lfFaceName, utf8ToCp1252(utf8).c_str(), LF_FACESIZE - 1);
    canvas.createFont(slot, font);
}

void textOut(const uint8_t* record, size_t recordSize, bool wide, Canvas& canvas)
{
    ByteCursor in(record + 8, recordSize - 8);
    int32_t x = 0, y = 0;
    uint32_t chars = 0, offString = 0;
    // Passes over the bounds (16 bytes), then the graphics mode and the two scale factors (12
    // bytes).
    if (!in.skip(16 + 12) || !in.i32(x) || !in.i32(y) || !in.u32(chars) || !in.u32(offString))
        return;
    const size_t unit = wide ? 2 : 1;
    // The string's offset counts from the record's start. Dividing by the unit size keeps the
    // check free of overflow: with 24 bytes after the offset, 12 wide or 24 narrow characters fit.
    if (offString > recordSize || chars > (recordSize - offString) / unit)
        return;
    const uint8_t* text = record + offString;
    canvas.text(x, y, wide ? utf16Text(text, chars)
                           : cp1252ToCodePoints(std::string_view(reinterpret_cast<const char*>(text), chars)));
}

void stretchDibits(const uint8_t* record, size_t recordSize, Canvas& canvas)
{
    ByteCursor in(record + 8, recordSize - 8);
    int32_t xd = 0, yd = 0, xs = 0, ys = 0, ws = 0, hs = 0, wd = 0, hd = 0;
    uint32_t offInfo = 0, cbInfo = 0, offBits = 0, cbBits = 0, usage = 0, rop = 0;
    // The destination size comes last in this record, after the raster operation. Only a plain
    // copy with an RGB colour table is drawn; other operations and palette-index colours are
    // skipped.
    if (!in.skip(16) || !in.i32(xd) || !in.i32(yd) || !in.i32(xs) || !in.i32(ys) || !in.i32(ws) || !in.i32(hs)
        || !in.u32(offInfo) || !in.u32(cbInfo) || !in.u32(offBits) || !in.u32(cbBits) || !in.u32(usage)
        || !in.u32(rop) || !in.i32(wd) || !in.i32(hd) || rop != SRCCOPY || usage != DIB_RGB_COLORS)
        return;
    if (const auto dib = recordDib(record, recordSize, offInfo, cbInfo, offBits, cbBits))
        canvas.stretchDib(xd, yd, wd, hd, *dib, xs, ys, ws, hs);
}

void bitBlt(const uint8_t* record, size_t recordSize, Canvas& canvas)
{
    ByteCursor in(record + 8, recordSize - 8);
    int32_t xd = 0, yd = 0, wd = 0, hd = 0, xs = 0, ys = 0;
    uint32_t rop = 0, background = 0, usage = 0, offInfo = 0, cbInfo = 0, offBits = 0, cbBits = 0;
    // The 24 bytes skipped in the middle are the source transform, six floats, which is not
    // applied.
    if (!in.skip(16) || !in.i32(xd) || !in.i32(yd) || !in.i32(wd) || !in.i32(hd) || !in.u32(rop) || !in.i32(xs)
        || !in.i32(ys) || !in.skip(24) || !in.u32(background) || !in.u32(usage) || !in.u32(offInfo)
        || !in.u32(cbInfo) || !in.u32(offBits) || !in.u32(cbBits))
        return;
    // A pattern fill has no bitmap in the record, so this must come before the test that accepts
    // only SRCCOPY.
    if (rop == PATCOPY && cbInfo == 0) {
        canvas.fillWithBrush(xd, yd, static_cast<int32_t>(int64_t{xd} + wd), static_cast<int32_t>(int64_t{yd} + hd));
        return;
    }
    if (rop != SRCCOPY || usage != DIB_RGB_COLORS)
        return;
    // This record has no separate source size, so the destination's logical size serves for both;
    // stretching comes only from the canvas's mapping.
    if (const auto dib = recordDib(record, recordSize, offInfo, cbInfo, offBits, cbBits))
        canvas.stretchDib(xd, yd, wd, hd, *dib, xs, ys, wd, hd);
}

} // namespace

// Works out the picture rectangle, in pixels of the recording device, that the canvas fits onto
// its target.
PictureRect enhancedPicture(const ENHMETAHEADER& h)
{
    PictureRect picture;
    if (h.szlMillimeters.cx > 0 && h.szlMillimeters.cy > 0 && h.rclFrame.right > h.rclFrame.left
        && h.rclFrame.bottom > h.rclFrame.top) {
        // The frame is in hundredths of a millimetre. A device 1920 pixels and 480 mm wide gives
        // 0.04 pixels per unit, so a frame 10000 wide becomes 400 pixels.
        const double perX = h.szlDevice.cx / (h.szlMillimeters.cx * 100.0);
        const double perY = h.szlDevice.cy / (h.szlMillimeters.cy * 100.0);
        picture = {h.rclFrame.left * perX, h.rclFrame.top * perY,
                   (static_cast<double>(h.rclFrame.right) - h.rclFrame.left) * perX,
                   (static_cast<double>(h.rclFrame.bottom) - h.rclFrame.top) * perY};
    } else {
        // Without a usable frame or device size the bounds serve instead. They include their last
        // pixel, hence the + 1: 0 to 99 is 100 wide.
        picture = {static_cast<double>(h.rclBounds.left), static_cast<double>(h.rclBounds.top),
                   static_cast<double>(h.rclBounds.right) - h.rclBounds.left + 1,
                   static_cast<double>(h.rclBounds.bottom) - h.rclBounds.top + 1};
    }
    // Written as a negation so that NaN is replaced as well as zero and negative sizes.
    if (!(picture.width > 0))
        picture.width = 1;
    if (!(picture.height > 0))
        picture.height = 1;
    return picture;
}

// Walks the records in file order and turns each known one into canvas calls. A record too short
// for its fields is skipped and playback goes on; only a broken size, the EOF record or the end of
// the data stops it.
void playEnhanced(const std::vector<uint8_t>& bytes, const ENHMETAHEADER& header, Canvas& canvas)
{
    // Comes before any record is played because the canvas ignores objects created in slots
    // outside its table.
    canvas.resizeObjects(std::min<size_t>(header.nHandles, kMaxHandles));
    ByteCursor file(bytes.data(), bytes.size());
    // Declared outside the loop so their storage is reused from one record to the next.
    std::vector<POINT> points;
    std::vector<std::vector<POINT>> figures;
    // Eight bytes are the smallest record: its type and its total size, this head included.
    while (file.left() >= 8) {
        const uint8_t* record = file.here();
        uint32_t type = 0, size = 0;
        ByteCursor head(record, 8);
        head.u32(type);
        head.u32(size);
        // A size below 8 would make size - 8 wrap round, and a size of 0 would keep the loop on
        // the same record for ever.
        if (size < 8 || size % 4 != 0 || size > file.left())
            return;  // a record that leaves the file ends the playback
        // The file cursor moves on before the record is played, so whatever the record's reader
        // does, the next one starts in the right place.
        file.skip(size);
        // Covers only this record's fields, so a short record cannot read into its neighbour.
        ByteCursor in(record + 8, size - 8);
        int32_t a = 0, b = 0, c = 0, d = 0;
        uint32_t u = 0;
        RECT r{};
        switch (type) {
        case EMR_EOF:
            return;
        case EMR_SETWINDOWEXTEX:
            // Both values must be read before the canvas is touched, so a short record leaves the
            // old mapping whole. The other cases keep the same rule.
            if (in.i32(a) && in.i32(b))
                canvas.setWindowExt(a, b);
            break;
        case EMR_SETWINDOWORGEX:
            if (in.i32(a) && in.i32(b))
                canvas.setWindowOrg(a, b);
            break;
        case EMR_SETVIEWPORTEXTEX:
            if (in.i32(a) && in.i32(b))
                canvas.setViewportExt(a, b);
            break;
        case EMR_SETVIEWPORTORGEX:
            if (in.i32(a) && in.i32(b))
                canvas.setViewportOrg(a, b);
            break;
        case EMR_SETMAPMODE:
            if (in.i32(a))
                canvas.setMapMode(a);
            break;
        case EMR_SETBKMODE:
            if (in.u32(u))
                canvas.setBkMode(static_cast<int32_t>(u));
            break;
        case EMR_SETTEXTALIGN:
            if (in.u32(u))
                canvas.setTextAlign(u);
            break;
        case EMR_SETTEXTCOLOR:
            if (in.u32(u))
                canvas.setTextColour(u);
            break;
        case EMR_SETBKCOLOR:
            if (in.u32(u))
                canvas.setBkColour(u);
            break;
        case EMR_SAVEDC:
            canvas.save();
            break;
        case EMR_RESTOREDC:
            if (in.i32(a))
                canvas.restore(a);
            break;
        case EMR_MOVETOEX:
            if (in.i32(a) && in.i32(b))
                canvas.moveTo(a, b);
            break;
        case EMR_LINETO:
            if (in.i32(a) && in.i32(b))
                canvas.lineTo(a, b);
            break;
        case EMR_RECTANGLE:
            if (readRect(in, r))
                canvas.rectangle(r.left, r.top, r.right, r.bottom);
            break;
        case EMR_ELLIPSE:
            if (readRect(in, r))
                canvas.ellipse(r.left, r.top, r.right, r.bottom);
            break;
        // The type tells the shared reader which coordinate width to expect.
        case EMR_POLYGON:
        case EMR_POLYGON16:
            if (readPoly(in, type == EMR_POLYGON, points))
                canvas.polygons({points});
            break;
        case EMR_POLYLINE:
        case EMR_POLYLINE16:
            if (readPoly(in, type == EMR_POLYLINE, points))
                canvas.polyline(points);
            break;
        case EMR_POLYPOLYGON:
        case EMR_POLYPOLYGON16:
            if (readPolyPoly(in, type == EMR_POLYPOLYGON, figures))
                canvas.polygons(figures);
            break;
        case EMR_POLYPOLYLINE:
        case EMR_POLYPOLYLINE16:
            // Each figure is drawn as a line of its own, so the end of one is not joined to the
            // start of the next.
            if (readPolyPoly(in, type == EMR_POLYPOLYLINE, figures))
                for (const auto& figure : figures)
                    canvas.polyline(figure);
            break;
        case EMR_CREATEPEN:
            // slot, style, width (x, y), colour
            if (in.u32(u) && in.i32(a) && in.i32(b) && in.i32(c) && in.i32(d))
                canvas.createPen(u, a, b, static_cast<COLORREF>(d));
            break;
        case EMR_EXTCREATEPEN:
            // slot, four offsets and sizes, then style, width, brush style, colour
            if (in.u32(u) && in.skip(16) && in.i32(a) && in.i32(b) && in.i32(c) && in.i32(d))
                canvas.createPen(u, a, b, static_cast<COLORREF>(d));
            break;
        case EMR_CREATEBRUSHINDIRECT:
            // The hatch that follows the colour in the record is not read.
            if (in.u32(u) && in.i32(a) && in.i32(b))
                canvas.createBrush(u, static_cast<uint32_t>(a), static_cast<COLORREF>(b));
            break;
        case EMR_EXTCREATEFONTINDIRECTW:
            createFont(in, canvas);
            break;
        case EMR_SELECTOBJECT:
            // The flag is cleared first because selectStock() expects the plain stock number.
            if (in.u32(u))
                (u & kStockFlag) ? canvas.selectStock(u & ~kStockFlag) : canvas.select(u);
            break;
        case EMR_DELETEOBJECT:
            // A stock handle has its high bit set and so lies beyond the table, where remove()
            // ignores it.
            if (in.u32(u))
                canvas.remove(u);
            break;
        // These readers get the whole record instead of the field cursor, because the offsets
        // stored in it count from the record's start.
        case EMR_EXTTEXTOUTA:
        case EMR_EXTTEXTOUTW:
            textOut(record, size, type == EMR_EXTTEXTOUTW, canvas);
            break;
        case EMR_STRETCHDIBITS:
            stretchDibits(record, size, canvas);
            break;
        case EMR_BITBLT:
            bitBlt(record, size, canvas);
            break;
        default:
            break;  // the header and records the player does not draw
        }
    }
}

} // namespace platform::detail
