// A GDI drawing surface over an engine image: a 16-bit 5-5-5 DIB section for
// colour and, optionally, an 8-bit grey-palette DIB section for alpha, both
// wrapped by one RBitmap (standard format 18, or 19 with alpha) that blits
// like any other image. Every drawing call draws the same geometry on both
// DIBs, the colour DIB with the colour and the alpha DIB with the alpha as a
// grey level, so the alpha plane follows what was drawn (the platform's GDI
// does not antialias). The two memory DCs are shared by every surface of the
// process and belong to the drawing thread, as do the surfaces.
#pragma once

#include <mediacore/RBitmap.h>
#include <mediacore/RFont.h>

#include <corelib/MCString.h>
#include <corelib/MSPoint.h>
#include <corelib/MSRect.h>
#include <corelib/MString.h>
#include <corelib/RBasic.h>

#include <platform/Gdi.h>

#include <cstdint>

// Sides longer than this are refused by setSize, as a DIB that cannot be made.
constexpr LONG kGdiBitmapMaxSide = 8192;

// The colour that a GDI quantising text to 5-6-5 turns into the 5-5-5 bit
// pattern of `colour` (red and green shifted by one bit, the low green bit set).
uint32_t gdiText565Correction(uint32_t colour);

// Splits field markup into its plain text and one mark per character: 'H'
// between <HILITE> and </HILITE> (tags compared without regard to case),
// 'N' elsewhere. Every other tag is dropped, an unclosed one too.
void splitHiliteMarkup(const MCString& markup, MString& text, MString& marks);

class GdiBitmap : public RBasic {
public:
    GdiBitmap();
    ~GdiBitmap() override;
    GdiBitmap(const GdiBitmap&) = delete;
    GdiBitmap& operator=(const GdiBitmap&) = delete;

    // Deletes the shared DCs; the next surface makes them and probes again.
    static void deinit();
    // Whether the probe found a GDI that draws text in 5-6-5 (never with the
    // platform's GDI). Forcing it is for checking the correction path.
    static bool drawsText565();
    static void forceText565(bool value);

    // A side of 0 or less gives the empty surface (true). A surface with alpha
    // keeps its pixels when size and flag are unchanged; one without is made
    // anew. False, with the new size stored but no memory, when a DIB cannot
    // be made or a side exceeds kGdiBitmapMaxSide.
    bool setSize(const MSPoint& size, bool alpha);
    MSPoint getSize() const { return MSPoint(width, height); }
    // The image over the DIB memory; no reference is taken.
    RBitmap* getBitmap() const { return image; }

    // Colours are 0x00BBGGRR; alpha is clamped to 0..255.
    void setColor(uint32_t rgb, LONG alpha);
    void setBkColor(uint32_t rgb, LONG alpha);
    void setFillColor(uint32_t rgb, LONG alpha);
    void setFont(RFont* newFont) { font = newFont; }
    RFont* getFont() const { return font; }
    // TRANSPARENT (1, the default) or OPAQUE (2) text background.
    void setTextMode(short mode) { textMode = mode; }

    void move(LONG x, LONG y);
    void setPixel(uint32_t colour, LONG alpha, LONG x, LONG y);

    // Drawing; nothing happens without the DIBs. Rectangles exclude their
    // right and bottom edges, lines their end pixel.
    void line(LONG x, LONG y, LONG penWidth);
    void line(const MSPoint& p) { line(p.x, p.y, 0); }
    void rect(LONG x1, LONG y1, LONG x2, LONG y2);
    void rect(const MSRect& r) { rect(r.x1, r.y1, r.x2, r.y2); }
    void rectline(LONG x1, LONG y1, LONG x2, LONG y2);
    void rectline(const MSRect& r) { rectline(r.x1, r.y1, r.x2, r.y2); }
    void ellipse(LONG x1, LONG y1, LONG x2, LONG y2);
    void ellipse(const MSRect& r) { ellipse(r.x1, r.y1, r.x2, r.y2); }
    void ellipseline(LONG x1, LONG y1, LONG x2, LONG y2);
    void ellipseline(const MSRect& r) { ellipseline(r.x1, r.y1, r.x2, r.y2); }
    void poly(const MSPoint* points, LONG n);
    void polyLineFilled(const MSPoint* points, LONG n);
    // The closed outline through the points; the current position stays.
    void polyline(const MSPoint* points, LONG n);
    // The filled sector from `start` over `sweep` degrees, counter-clockwise
    // from the positive x axis; a negative radius draws nothing.
    void arc(LONG cx, LONG cy, LONG r, float start, float sweep);
    void playMetafile(const MSRect& r, HENHMETAFILE metafile);

    // Text with its cell's top-left corner at (x, y), in the font (the stock
    // GUI font without one) and the line colour.
    void text(LONG x, LONG y, const MCString& s);
    void centerTextX(LONG x, LONG y, const MCString& s);
    void centerTextY(LONG x, LONG y, const MCString& s);
    void centerTextXY(LONG x, LONG y, const MCString& s);
    // Centred on the surface, the font shrunk by one pixel at a time while
    // the text is wider than width - 4 and the height above 8; the font set
    // before is set again afterwards. x and y are not used.
    void centerTextXY(LONG x, LONG y, LONG width, const MCString& s);
    // One character at a time, in the background colour where marks has 'H'
    // and the line colour elsewhere; only on a surface with alpha.
    void colorText(LONG x, LONG y, const MCString& s, const MCString& marks);
    void centerColorTextX(LONG x, LONG y, const MCString& s, const MCString& marks);
    void centerColorTextXY(LONG x, LONG y, const MCString& s, const MCString& marks);
    // (width, height) of s; without a font measured in the stock GUI font,
    // but only on a surface with alpha, else (0, 0).
    MSPoint getExtent(const MCString& s) const;
    // The widths of the single characters summed, the largest height.
    MSPoint getSingleExtent(const MCString& s) const;

    // Button-like fields filling the whole surface with their text centred.
    void drawTextField(bool active, const MCString& markup, uint32_t hilite);
    void drawTextFieldEx(bool active, const MCString& markup, uint32_t textColour, uint32_t hilite, uint32_t fill,
                         uint32_t fillAlpha, uint32_t outer, uint32_t inner, uint32_t outerActive,
                         uint32_t innerActive);
    void drawBlTextField(bool active, const MCString& markup, uint32_t hilite);
    void markText(bool active, const MCString& s);

private:
    // The colour words one DC draws with; text passes its own.
    struct Words {
        COLORREF line;
        COLORREF fill;
        bool colourDc;
    };
    class Frame;
    struct FieldLook;

    bool hasDibs() const { return colourDib && (!hasAlpha || alphaDib); }
    void releaseDibs();
    bool createDibs();
    // Runs draw(frame, words) on the colour DC and, with alpha, on the alpha DC.
    template <class Draw>
    void paint(Draw&& draw);
    void filledPolygon(const MSPoint* points, LONG n, bool outlineInLineColour);
    void textOnBoth(LONG x, LONG y, const MCString& s, COLORREF colour, COLORREF alpha);
    void shrinkFontToFit(const MCString& s, LONG maxWidth);
    static FieldLook framedField(uint32_t textActive);
    // Fills the surface, draws the frames and sets the text colour of a field.
    void fillField(const FieldLook& look, bool active);
    void drawMarkupField(const FieldLook& look, bool active, const MCString& markup, uint32_t hilite, bool shrink);

    LONG width = 0;
    LONG height = 0;
    bool hasAlpha = false;
    LONG colourStride = 0;
    LONG alphaStride = 0;
    COLORREF lineColour = 0;
    COLORREF lineAlpha = 0;
    COLORREF bkColour = 0;
    COLORREF bkAlpha = 0;
    COLORREF fillColour = 0;
    COLORREF fillAlpha = 0;
    LONG posX = 0;
    LONG posY = 0;
    PRBasic<RFont> font;
    short textMode = 1;
    HBITMAP colourDib = nullptr;
    HBITMAP alphaDib = nullptr;
    uint8_t* colourBits = nullptr;
    uint8_t* alphaBits = nullptr;
    PRBasic<RBitmap> image;
};
