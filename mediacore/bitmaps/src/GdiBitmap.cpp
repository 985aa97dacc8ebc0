/*
 * Draws shapes and metafiles with GDI into bitmap memory that an RBitmap shares. setSize makes a
 * 16-bit colour DIB and, if asked, an 8-bit alpha DIB, then lends their bits to the image. The
 * colour setters store each colour as a pair, a colour word and a grey alpha word, and paint runs
 * a drawing lambda once per DIB with the matching words. The two DCs belong to the whole process:
 * a constructor makes them when they do not exist and then probes how GDI quantises text.
 */
#include "GdiPaint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr COLORREF kPaletteRelative = 0x02000000;

// The top byte of rgb is dropped before the flag goes in, so 0xFF102030 becomes 0x02102030.
COLORREF colourWord(uint32_t rgb) { return (rgb & 0xFFFFFF) | kPaletteRelative; }

// Alpha travels through GDI as a grey: 128 gives 0x02808080, which matches entry 128 of the alpha
// DIB's grey palette. Values outside 0 to 255 are clamped, so 300 counts as 255 and -5 as 0.
COLORREF alphaWord(LONG alpha)
{
    const uint32_t a = alpha < 0 ? 0u : alpha > 255 ? 255u : static_cast<uint32_t>(alpha);
    return a | a << 8 | a << 16 | kPaletteRelative;
}

// The version-4 header and, for the alpha DIB, its grey palette, laid out as
// CreateDIBSection reads them.
struct DibRequest {
    BITMAPV4HEADER header;
    RGBQUAD palette[256];
};
// The palette must follow the header without padding: 108 bytes plus 256 entries of 4 bytes make
// 1132.
static_assert(sizeof(DibRequest) == 1132);

DibRequest dibRequest(LONG width, LONG height, WORD bits)
{
    DibRequest request{};
    BITMAPV4HEADER& h = request.header;
    h.bV4Size = sizeof(BITMAPV4HEADER);
    // Rows are rounded up to 32 pixels and given 32 more, so a width of 64 becomes 96 and 65
    // becomes 128. The image is still told the unpadded width.
    h.bV4Width = (width + 31) / 32 * 32 + 32;
    h.bV4Height = -height;
    h.bV4Planes = 1;
    h.bV4BitCount = bits;
    h.bV4V4Compression = BI_RGB;
    h.bV4SizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height);
    h.bV4RedMask = 0x1F;
    h.bV4GreenMask = 0x3E0;
    h.bV4BlueMask = 0x7C00;
    if (bits == 8)
        for (int i = 0; i < 256; ++i) {
            const BYTE level = static_cast<BYTE>(i);
            request.palette[i] = RGBQUAD{level, level, level, 0};
        }
    return request;
}

HBITMAP makeDib(CDC& dc, const DibRequest& request, uint8_t*& bits)
{
    void* memory = nullptr;
    HBITMAP dib = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(&request), DIB_RGB_COLORS, &memory,
                                   nullptr, 0);
    bits = dib ? static_cast<uint8_t*>(memory) : nullptr;
    return dib;
}

// Asks GDI for the row length because dibRequest pads the rows: a 16-bit DIB 64 pixels wide has 96
// * 2 = 192 bytes per row. Returns 0 if the handle is no DIB section.
LONG dibStride(HBITMAP dib)
{
    DIBSECTION section{};
    if (GetObject(dib, sizeof section, &section) != static_cast<int>(sizeof section))
        return 0;
    return (section.dsBm.bmWidthBytes + 3) / 4 * 4;
}

GfxFormat surfaceFormat(bool alpha)
{
    GfxFormat format;
    format.setStdGfxFormat(alpha ? 19 : 18);
    return format;
}

// The probe: "XXX" drawn twice in RGB(254, 255, 255) sets bit 15 of a pixel
// only on a GDI that quantises text to 5-6-5.
bool probeText565()
{
    GdiBitmap probe;
    if (!probe.setSize(MSPoint(64, 20), true))
        return false;
    RBitmap* image = probe.getBitmap();
    for (uint32_t y = 0; y < 20; ++y)
        std::fill_n(image->getLineAdr(y, kChannelColor, 0), 64 * sizeof(uint16_t), uint8_t{0});
    probe.setColor(RGB(254, 255, 255), 255);
    probe.text(0, 0, "XXX");
    probe.text(0, 0, "XXX");
    uint16_t all = 0;
    for (uint32_t y = 0; y < 20; ++y) {
        const auto* line = reinterpret_cast<const uint16_t*>(image->getLineAdr(y, kChannelColor, 0));
        for (int x = 0; x < 64; ++x)
            all = static_cast<uint16_t>(all | line[x]);
    }
    // Bit 15 is unused in a 5-5-5 pixel but is the top red bit in 5-6-5, so the nearly full red of
    // the probe colour shows up there.
    return (all & 0x8000) != 0;
}

} // namespace

GdiSharedDcs& gdiSharedDcs()
{
    static GdiSharedDcs dcs;
    return dcs;
}

// Finds the colour whose 5-6-5 word has the same bits as the wanted 5-5-5 word. Red moves down one
// bit, and its lowest kept bit becomes the top bit of green. White gives red 0x78, green 0xFE and
// blue 0xF8; cut to 5-6-5 that is 0x7FFF, which is white in 5-5-5. The flag byte of c is not
// carried over.
uint32_t gdiText565Correction(uint32_t c)
{
    const uint32_t r = c & 0xFF;
    const uint32_t g = (c >> 8) & 0xFF;
    const uint32_t b = (c >> 16) & 0xFF;
    const uint32_t red = (r & 0xF0) >> 1;
    const uint32_t green = ((g >> 3) << 2) | ((r & 0x08) << 4) | 2;
    const uint32_t blue = b & 0xF8;
    return red | (green & 0xFF) << 8 | blue << 16;
}

GdiBitmap::GdiBitmap() : image(new RBitmap)
{
    GdiSharedDcs& dcs = gdiSharedDcs();
    if (!dcs.made) {
        dcs.colour.CreateCompatibleDC(nullptr);
        dcs.alpha.CreateCompatibleDC(nullptr);
        // Must be set before the probe, which constructs a GdiBitmap itself and would otherwise
        // enter this branch again without end.
        dcs.made = true;
        dcs.text565 = probeText565();
        if (dcs.text565)
            DMSG("*****************\nTHIS COMPUTER DRAWS GDITEXT in 565 format!!!\n***************\n");
    }
    setColor(0, 0);
    setBkColor(0, 0);
    setFillColor(0, 0);
}

GdiBitmap::~GdiBitmap()
{
    setSize(MSPoint(0, 0), true);
    PRBasic<RBitmap>::release(image);
    PRBasic<RFont>::release(font);
}

// Only a constructor makes the DCs again; paint does not check for them.
void GdiBitmap::deinit()
{
    GdiSharedDcs& dcs = gdiSharedDcs();
    dcs.colour.DeleteDC();
    dcs.alpha.DeleteDC();
    dcs.made = false;
}

bool GdiBitmap::drawsText565() { return gdiSharedDcs().text565; }

void GdiBitmap::forceText565(bool value) { gdiSharedDcs().text565 = value; }

// GDI does not delete a bitmap that is still selected into a DC; each Frame has restored its DC by
// the time a draw returns. The image drops its memory too, since its lines lay in these DIBs.
void GdiBitmap::releaseDibs()
{
    if (colourDib)
        DeleteObject(colourDib);
    if (alphaDib)
        DeleteObject(alphaDib);
    colourDib = alphaDib = nullptr;
    colourBits = alphaBits = nullptr;
    colourStride = alphaStride = 0;
    image->releaseMem();
}

// On failure a DIB that was made stays in its member, and the next releaseDibs deletes it.
bool GdiBitmap::createDibs()
{
    if (width > kGdiBitmapMaxSide || height > kGdiBitmapMaxSide)
        return false;
    GdiSharedDcs& dcs = gdiSharedDcs();
    colourDib = makeDib(dcs.colour, dibRequest(width, height, 16), colourBits);
    if (hasAlpha)
        alphaDib = makeDib(dcs.alpha, dibRequest(width, height, 8), alphaBits);
    if (!colourBits || (hasAlpha && !alphaBits))
        return false;
    colourStride = dibStride(colourDib);
    alphaStride = hasAlpha ? dibStride(alphaDib) : 0;
    return true;
}

bool GdiBitmap::setSize(const MSPoint& size, bool alpha)
{
    MSPoint wanted = size;
    // One empty side makes both zero, so the later test of width alone covers every empty size.
    if (wanted.x <= 0 || wanted.y <= 0)
        wanted = MSPoint(0, 0);
    if (wanted.x > 2000 || wanted.y > 2000)
        DMSG("Huge bitmap %d %d\n", wanted.x, wanted.y);
    if (wanted.x == width && wanted.y == height && alpha == hasAlpha && colourDib && alphaDib)
        return true;

    releaseDibs();
    width = wanted.x;
    height = wanted.y;
    hasAlpha = alpha;
    if (width == 0)
        return true;
    if (!createDibs())
        return false;
    image->setFormat(surfaceFormat(hasAlpha));
    image->setBaseSize(MSPoint(width, height));
    return image->setExternalMemory(colourBits, static_cast<uint32_t>(colourStride), alphaBits,
                                    static_cast<uint32_t>(alphaStride), nullptr, 0);
}

void GdiBitmap::setColor(uint32_t rgb, LONG alpha)
{
    lineColour = colourWord(rgb);
    lineAlpha = alphaWord(alpha);
}

void GdiBitmap::setBkColor(uint32_t rgb, LONG alpha)
{
    bkColour = colourWord(rgb);
    bkAlpha = alphaWord(alpha);
}

void GdiBitmap::setFillColor(uint32_t rgb, LONG alpha)
{
    fillColour = colourWord(rgb);
    fillAlpha = alphaWord(alpha);
}

void GdiBitmap::move(LONG x, LONG y)
{
    posX = x;
    posY = y;
}

void GdiBitmap::setPixel(uint32_t colour, LONG alpha, LONG x, LONG y)
{
    if (x >= 0 && x < width && y >= 0 && y < height)
        image->setPixel(MSPoint(x, y), colour, static_cast<uint32_t>(alpha), 0.0f);
}

// Draws from the current position, which becomes the end point even when nothing could be painted.
void GdiBitmap::line(LONG x, LONG y, LONG penWidth)
{
    paint([&](Frame& f, const Words& w) {
        f.pen(penWidth, w.line);
        f.dc.MoveTo(posX, posY);
        f.dc.LineTo(x, y);
    });
    // The lambda runs once per DIB, so moving the position inside it would make the alpha pass
    // start at the end point.
    posX = x;
    posY = y;
}

void GdiBitmap::rect(LONG x1, LONG y1, LONG x2, LONG y2)
{
    const RECT r{x1, y1, x2, y2};
    paint([&](Frame& f, const Words& w) {
        const GdiBrush brush(w.fill);
        f.dc.FillRect(&r, brush.handle);
    });
}

void GdiBitmap::rectline(LONG x1, LONG y1, LONG x2, LONG y2)
{
    const RECT r{x1, y1, x2, y2};
    paint([&](Frame& f, const Words& w) {
        const GdiBrush brush(w.line);
        f.dc.FrameRect(&r, brush.handle);
    });
}

// The pen takes the fill's word so that no separate outline shows. One brush and one pen use up
// both slots in which a Frame keeps objects to delete, so a draw must not create a third.
void GdiBitmap::ellipse(LONG x1, LONG y1, LONG x2, LONG y2)
{
    paint([&](Frame& f, const Words& w) {
        f.brush(w.fill);
        f.pen(0, w.fill);
        f.dc.Ellipse(x1, y1, x2, y2);
    });
}

void GdiBitmap::ellipseline(LONG x1, LONG y1, LONG x2, LONG y2)
{
    paint([&](Frame& f, const Words& w) {
        f.pen(0, w.line);
        // Ellipse also fills with the selected brush; the null brush leaves the inside untouched.
        f.stock(NULL_BRUSH);
        f.dc.Ellipse(x1, y1, x2, y2);
    });
}

namespace {

std::vector<POINT> gdiPoints(const MSPoint* points, LONG n)
{
    std::vector<POINT> out;
    if (points && n > 0)
        out.assign(points, points + n);
    return out;
}

} // namespace

void GdiBitmap::filledPolygon(const MSPoint* points, LONG n, bool outlineInLineColour)
{
    const std::vector<POINT> p = gdiPoints(points, n);
    if (p.empty())
        return;
    paint([&](Frame& f, const Words& w) {
        f.brush(w.fill);
        f.pen(0, outlineInLineColour ? w.line : w.fill);
        f.dc.Polygon(p.data(), static_cast<int>(p.size()));
    });
}

void GdiBitmap::poly(const MSPoint* points, LONG n) { filledPolygon(points, n, false); }

void GdiBitmap::polyLineFilled(const MSPoint* points, LONG n) { filledPolygon(points, n, true); }

// Starts at the last point, so the outline closes: with three points it draws 2 to 0, 0 to 1 and 1
// to 2.
void GdiBitmap::polyline(const MSPoint* points, LONG n)
{
    if (!points || n <= 0)
        return;
    paint([&](Frame& f, const Words& w) {
        f.pen(0, w.line);
        f.dc.MoveTo(points[n - 1].x, points[n - 1].y);
        for (LONG i = 0; i < n; ++i)
            f.dc.LineTo(points[i].x, points[i].y);
    });
}

// Fills a pie slice without an outline. Angles are in degrees, with 0 to the right and growing
// anticlockwise, because the sine is negated for a y axis that points down: at 90 degrees and r =
// 10 the rim point is (cx, cy - 10).
void GdiBitmap::arc(LONG cx, LONG cy, LONG r, float start, float sweep)
{
    if (r < 0)
        return;
    constexpr float kRadiansPerDegree = static_cast<float>(2.0 * std::numbers::pi / 360.0);
    const float a = start * kRadiansPerDegree;
    const float e = a + sweep * kRadiansPerDegree;
    // This angle moves about one pixel along the rim: r = 100 gives roughly 0.01 radians. For r =
    // 0 the quotient is infinite and the step is a quarter turn, so the walk still ends.
    const float step = std::atan(1.0f / static_cast<float>(r));
    // A bare cast would cut towards zero and shift negative offsets: -1.2 must give -1, but
    // casting -0.7 gives 0.
    const auto round = [](float v) { return static_cast<int>(std::floor(v + 0.5f)); };
    const float radius = static_cast<float>(r);
    paint([&](Frame& f, const Words& w) {
        f.brush(w.fill);
        f.stock(NULL_PEN);
        f.dc.BeginPath();
        f.dc.MoveTo(cx, cy);
        // A step too small to move t any more ends the walk as well.
        for (float t = a; t <= e; t = t + step) {
            f.dc.LineTo(cx + round(radius * std::cos(t)), cy + round(-radius * std::sin(t)));
            if (t + step == t)
                break;
        }
        f.dc.LineTo(cx, cy);
        f.dc.EndPath();
        f.dc.StrokeAndFillPath();
    });
}

// The stored words are not used. Both DCs play the same records, so the alpha DIB receives the
// metafile's own colours as greys.
void GdiBitmap::playMetafile(const MSRect& r, HENHMETAFILE metafile)
{
    const RECT bounds{r.x1, r.y1, r.x2, r.y2};
    paint([&](Frame& f, const Words&) { f.dc.PlayMetaFile(metafile, &bounds); });
}
