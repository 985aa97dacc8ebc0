// Fonts: RFont is one GDI font (face, pixel height, style bits, angle) with
// its metrics; LstRFont, exported as globalFonts, hands out one shared RFont
// per combination and owns the memory DC on which every font is measured.
// Fonts and the measuring DC belong to the drawing thread: nothing is locked.
#pragma once

#include <corelib/MCString.h>
#include <corelib/MString.h>
#include <corelib/RDList.h>

#include <platform/CDC.h>
#include <platform/Gdi.h>

#include <cstdint>

// Style bits of a font.
constexpr uint32_t kFontBold = 1;
constexpr uint32_t kFontItalic = 2;
constexpr uint32_t kFontUnderline = 4;

// An angle in degrees as the escapement in tenths of a degree: floor(angle x 10 + 0.5).
LONG fontEscapement(double angle);

class RFont : public RDListElem {
public:
    RFont();
    ~RFont() override;
    RFont(const RFont&) = delete;
    RFont& operator=(const RFont&) = delete;

    // Makes the font: the face is cut to 31 characters for GDI but kept whole
    // here. An empty face, or a font GDI cannot make, leaves the font empty.
    void setData(const MCString& face, LONG height, uint32_t style, double angle);
    void releaseData();

    // The handle, with a reference on the font held until releaseWinHandle
    // gets the same handle back; any other handle is ignored there.
    HFONT getWinHandle();
    void releaseWinHandle(HFONT handle);

    const MString& getFace() const { return face; }
    // The height, style and escapement setData was given.
    LONG getSize() const { return height; }
    uint32_t getStyle() const { return style; }
    LONG getEscapement() const { return escapement; }

    LONG getHeight() const { return metrics.tmHeight; }
    LONG getFullHeight() const { return metrics.tmHeight + metrics.tmExternalLeading + metrics.tmInternalLeading; }
    LONG getLineSpacing() const { return metrics.tmExternalLeading + metrics.tmInternalLeading; }
    LONG getAscent() const { return metrics.tmAscent; }
    LONG getBaseline() const { return metrics.tmAscent; }
    LONG getDescent() const { return metrics.tmDescent; }
    // The x extent of s on the measuring DC; 0 without a handle.
    LONG getWidth(const MCString& s) const;

private:
    MString face;
    LONG height = 0;
    uint32_t style = 0;
    LONG escapement = 0;
    HFONT handle = nullptr;
    TEXTMETRICA metrics{};
};

class LstRFont : public RDList<RFont> {
public:
    LstRFont();
    ~LstRFont() override;

    // The shared font of these values: the first listed one of the same face
    // (without regard to case), height, style and escapement, else a new one
    // appended at the tail (also when its handle could not be made). The
    // list keeps its reference for its whole life.
    RFont* newFont(const MCString& face, LONG height, uint32_t style, double angle);
    // True when GDI enumerates a font of that face: a family fontconfig has
    // installed (without regard to case) or one of the data faces served by
    // their substitutes.
    bool checkFont(const MCString& face);

    HDC getMeasuringDc() const { return measuringDc.GetSafeHdc(); }

private:
    CDC measuringDc;
};

extern StRBasic<LstRFont> globalFonts;
