/*
 * Draws and measures text for GdiBitmap, from plain strings up to complete text fields. Markup is
 * first split into the visible text and a parallel string of marks; colorText then walks both and
 * picks a colour for each character. All drawing ends in textOnBoth, which writes the string to
 * the colour DIB and, when there is one, the alpha DIB. The field functions shrink the font if
 * needed, fill and frame the whole bitmap, centre the text and put the font back, but the colours
 * they set stay in force.
 */
#include "GdiPaint.h"

#include <algorithm>

// Keeps text and marks equally long, one mark per visible character: "a<HILITE>b</HILITE>c" gives
// "abc" and "NHN". Other tags vanish without effect, and a '<' that is never closed swallows the
// rest of the string.
void splitHiliteMarkup(const MCString& markup, MString& text, MString& marks)
{
    text = "";
    marks = "";
    MString tag;
    bool inTag = false;
    bool hilite = false;
    for (int32_t i = 0; i < markup.strLen(); ++i) {
        const char c = markup.getChr(i);
        if (inTag) {
            if (c != '>') {
                tag += c;
                continue;
            }
            inTag = false;
            if (strcmpci(tag, "HILITE") == 0)
                hilite = true;
            else if (strcmpci(tag, "/HILITE") == 0)
                hilite = false;
        } else if (c == '<') {
            inTag = true;
            tag = "";
        } else {
            text += c;
            marks += hilite ? 'H' : 'N';
        }
    }
}

// The font handle is fetched once for both passes and released after paint, when the DCs have been
// restored and no longer hold it. The stock font is not released. Only the colour pass gets the
// 5-6-5 correction; the alpha DIB holds 8-bit greys.
void GdiBitmap::textOnBoth(LONG x, LONG y, const MCString& s, COLORREF colour, COLORREF alpha)
{
    RFont* held = font;
    HFONT handle = held ? held->getWinHandle() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const COLORREF colourText = gdiSharedDcs().text565 ? gdiText565Correction(colour) : colour;
    const char* chars = s.strLen() > 0 ? s.getStartAdr() : "";
    paint([&](Frame& f, const Words& w) {
        f.dc.SelectObject(handle);
        f.dc.SetTextColor(w.colourDc ? colourText : alpha);
        f.dc.SetBkMode(textMode);
        f.dc.TextOut(x, y, chars, s.strLen());
    });
    if (held)
        held->releaseWinHandle(handle);
}

void GdiBitmap::text(LONG x, LONG y, const MCString& s) { textOnBoth(x, y, s, lineColour, lineAlpha); }

// Here x is the middle of the text: an extent of 31 at x = 100 starts at 85.
void GdiBitmap::centerTextX(LONG x, LONG y, const MCString& s)
{
    const MSPoint extent = getExtent(s);
    text(x - extent.x / 2, y, s);
}

void GdiBitmap::centerTextY(LONG x, LONG y, const MCString& s)
{
    const MSPoint extent = getExtent(s);
    text(x, y - extent.y / 2, s);
}

void GdiBitmap::centerTextXY(LONG x, LONG y, const MCString& s)
{
    const MSPoint extent = getExtent(s);
    text(x - extent.x / 2, y - extent.y / 2, s);
}

// Steps the size down by one until the text leaves 4 pixels spare or the size reaches 8, so text
// can still be too wide. For a maxWidth of 100 the text must measure 96 or less. This replaces the
// member font, so callers save and restore it.
void GdiBitmap::shrinkFontToFit(const MCString& s, LONG maxWidth)
{
    while (font && font->getWidth(s) > maxWidth - 4 && font->getSize() > 8)
        font = globalFonts.newFont(font->getFace(), font->getSize() - 1, font->getStyle(), 0.0);
}

// The first two arguments are ignored; the text goes to the middle of the bitmap.
void GdiBitmap::centerTextXY(LONG, LONG, LONG maxWidth, const MCString& s)
{
    const PRBasic<RFont> kept = font;
    shrinkFontToFit(s, maxWidth);
    centerTextXY(width / 2, height / 2, s);
    font = kept;
}

// Draws one character at a time and moves x on by that character's extent. Marked characters take
// the background pair as their text colour. marks must be at least as long as s.
void GdiBitmap::colorText(LONG x, LONG y, const MCString& s, const MCString& marks)
{
    if (!colourDib || !hasAlpha || !alphaDib)
        return;
    for (int32_t i = 0; i < s.strLen(); ++i) {
        const MCString one(s.getStartAdr() + i, 1);
        const bool hilite = marks.getChr(i) == 'H';
        textOnBoth(x, y, one, hilite ? bkColour : lineColour, hilite ? bkAlpha : lineAlpha);
        x += getExtent(one).x;
    }
}

void GdiBitmap::centerColorTextX(LONG x, LONG y, const MCString& s, const MCString& marks)
{
    // Must be the sum of single extents, because colorText advances that way; the extent of the
    // whole string may differ from it.
    const MSPoint extent = getSingleExtent(s);
    colorText(x - extent.x / 2, y, s, marks);
}

void GdiBitmap::centerColorTextXY(LONG x, LONG y, const MCString& s, const MCString& marks)
{
    const MSPoint extent = getSingleExtent(s);
    colorText(x - extent.x / 2, y - extent.y / 2, s, marks);
}

// With a font set no DIB is needed. Without one the stock GUI font is measured on the shared
// colour DC, which is saved and restored around it; if a DIB is missing the extent is (0, 0).
MSPoint GdiBitmap::getExtent(const MCString& s) const
{
    if (font)
        return MSPoint(font->getWidth(s), font->getHeight());
    if (!colourDib || !hasAlpha || !alphaDib)
        return MSPoint(0, 0);
    CDC& dc = gdiSharedDcs().colour;
    const int saved = dc.SaveDC();
    dc.SelectStockObject(DEFAULT_GUI_FONT);
    const SIZE size = dc.GetTextExtent(s.strLen() > 0 ? s.getStartAdr() : "", s.strLen());
    dc.RestoreDC(saved);
    return MSPoint(size.cx, size.cy);
}

MSPoint GdiBitmap::getSingleExtent(const MCString& s) const
{
    MSPoint sum(0, 0);
    for (int32_t i = 0; i < s.strLen(); ++i) {
        const MSPoint one = getExtent(MCString(s.getStartAdr() + i, 1));
        sum.x += one.x;
        sum.y = std::max(sum.y, one.y);
    }
    return sum;
}

// The look of a text field: its fill, its two frames (outer and inner, when
// it has them) in the active and the inactive form, and its text colours.
struct GdiBitmap::FieldLook {
    uint32_t fill;
    LONG fillAlpha;
    bool frames;
    uint32_t outer, inner, outerActive, innerActive;
    uint32_t text, textActive;
};

namespace {

constexpr uint32_t kWhite = RGB(255, 255, 255);
constexpr uint32_t kBlack = RGB(0, 0, 0);
constexpr uint32_t kLabelRed = RGB(155, 50, 50);

} // namespace

// The framed white field of drawTextField and markText.
GdiBitmap::FieldLook GdiBitmap::framedField(uint32_t textActive)
{
    return FieldLook{kWhite, 255, true, kBlack, RGB(160, 160, 160), RGB(255, 64, 0), RGB(255, 190, 160),
                     kBlack, textActive};
}

// The fill comes first because it covers the whole bitmap and would wipe out the frames. The inner
// frame lies one pixel inside the outer. The line colour is left as the text colour, which the
// callers rely on when they draw the text next.
void GdiBitmap::fillField(const FieldLook& look, bool active)
{
    setFillColor(look.fill, look.fillAlpha);
    rect(0, 0, width, height);
    if (look.frames) {
        setColor(active ? look.outerActive : look.outer, 255);
        rectline(0, 0, width, height);
        setColor(active ? look.innerActive : look.inner, 255);
        rectline(1, 1, width - 1, height - 1);
    }
    setColor(active ? look.textActive : look.text, 255);
}

void GdiBitmap::drawMarkupField(const FieldLook& look, bool active, const MCString& markup, uint32_t hilite,
                                bool shrink)
{
    MString plain;
    MString marks;
    splitHiliteMarkup(markup, plain, marks);
    const PRBasic<RFont> kept = font;
    // Measures the text without its tags, so markup takes up no width.
    if (shrink)
        shrinkFontToFit(plain, width);
    fillField(look, active);
    setBkColor(hilite, 255);
    centerColorTextXY(width / 2, height / 2, plain, marks);
    font = kept;
}

void GdiBitmap::drawTextField(bool active, const MCString& markup, uint32_t hilite)
{
    drawMarkupField(framedField(kBlack), active, markup, hilite, true);
}

void GdiBitmap::drawTextFieldEx(bool active, const MCString& markup, uint32_t textColour, uint32_t hilite,
                                uint32_t fill, uint32_t fillAlpha, uint32_t outer, uint32_t inner,
                                uint32_t outerActive, uint32_t innerActive)
{
    // Clamped before the cast: 0xFFFFFFFF would turn into -1 as a LONG, and alphaWord would make
    // that 0 instead of 255.
    const FieldLook look{fill,  static_cast<LONG>(std::min<uint32_t>(fillAlpha, 255)), true, outer, inner,
                         outerActive, innerActive, textColour, textColour};
    drawMarkupField(look, active, markup, hilite, true);
}

// Without frames the active state shows only in the text colour, and the font keeps its size even
// if the text is too wide.
void GdiBitmap::drawBlTextField(bool active, const MCString& markup, uint32_t hilite)
{
    const FieldLook look{kWhite, 255, false, 0, 0, 0, 0, kBlack, kLabelRed};
    drawMarkupField(look, active, markup, hilite, false);
}

// Takes plain text: a '<' is drawn like any other character.
void GdiBitmap::markText(bool active, const MCString& s)
{
    const PRBasic<RFont> kept = font;
    shrinkFontToFit(s, width);
    fillField(framedField(kLabelRed), active);
    setBkColor(RGB(32, 32, 190), 255);
    centerTextXY(width / 2, height / 2, s);
    font = kept;
}
