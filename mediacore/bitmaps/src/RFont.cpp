/*
 * Creates GDI fonts from a face, height, style and angle, and reuses one that is already listed
 * when the request matches. LstRFont::newFont searches the list and otherwise links a new RFont,
 * whose setData makes the handle and reads the metrics. Measuring goes through one DC shared by
 * the fonts, into which a font is selected only for the length of a call. Each RFont deletes its
 * own handle in releaseData.
 */
#include <mediacore/RFont.h>

#include <algorithm>
#include <cmath>
#include <cstring>

StRBasic<LstRFont> globalFonts;

// Tenths of a degree, rounded to the nearest: 12.34 gives 123 and 12.36 gives 124. newFont
// compares this rounded value, so angles that round alike share a font.
LONG fontEscapement(double angle) { return static_cast<LONG>(std::floor(angle * 10.0 + 0.5)); }

namespace {

// Selects a font into the measuring DC for the object's life and selects
// the previous one again.
class MeasuringFont {
public:
    explicit MeasuringFont(HFONT font) : dc(globalFonts.getMeasuringDc()), previous(SelectObject(dc, font)) {}
    ~MeasuringFont()
    {
        if (previous)
            SelectObject(dc, previous);
    }
    MeasuringFont(const MeasuringFont&) = delete;
    MeasuringFont& operator=(const MeasuringFont&) = delete;

    // Must stay declared before previous, whose initialiser already uses dc.
    HDC dc;
    HGDIOBJ previous;
};

} // namespace

RFont::RFont() = default;

RFont::~RFont() { releaseData(); }

void RFont::setData(const MCString& newFace, LONG newHeight, uint32_t newStyle, double angle)
{
    releaseData();
    face = newFace;
    height = newHeight;
    style = newStyle;
    escapement = fontEscapement(angle);
    if (face.strLen() == 0)
        return;

    LOGFONTA request{};
    // A negative lfHeight asks for the character height; a positive one would mean the cell height
    // with internal leading.
    request.lfHeight = -height;
    request.lfEscapement = escapement;
    request.lfOrientation = escapement;
    request.lfWeight = (style & kFontBold) ? FW_BOLD : FW_NORMAL;
    request.lfItalic = (style & kFontItalic) ? 1 : 0;
    request.lfUnderline = (style & kFontUnderline) ? 1 : 0;
    request.lfCharSet = DEFAULT_CHARSET;
    // At most 31 bytes are copied, so the zeroed request keeps its terminator.
    const size_t faceBytes = std::min<size_t>(static_cast<size_t>(face.strLen()), LF_FACESIZE - 1);
    std::memcpy(request.lfFaceName, face.getStr(), faceBytes);

    handle = CreateFontIndirect(&request);
    if (!handle) {
        // This also clears the face, so a later request for the same font doesn't match this
        // object and tries again.
        releaseData();
        return;
    }
    MeasuringFont selected(handle);
    if (!selected.previous || !GetTextMetrics(selected.dc, &metrics))
        metrics = TEXTMETRICA{};
}

void RFont::releaseData()
{
    if (handle)
        DeleteObject(handle);
    handle = nullptr;
    face = "";
    height = 0;
    style = 0;
    escapement = 0;
    metrics = TEXTMETRICA{};
}

HFONT RFont::getWinHandle()
{
    // The reference is held for the caller until releaseWinHandle gets the same handle back.
    addRef();
    return handle;
}

void RFont::releaseWinHandle(HFONT h)
{
    if (h == handle)
        release();
}

LONG RFont::getWidth(const MCString& s) const
{
    if (!handle || s.strLen() == 0)
        return 0;
    MeasuringFont selected(handle);
    SIZE size{};
    if (!selected.previous || !GetTextExtentPoint32(selected.dc, s.getStartAdr(), s.strLen(), &size))
        return 0;
    return size.cx;
}

LstRFont::LstRFont() { measuringDc.CreateCompatibleDC(nullptr); }

LstRFont::~LstRFont()
{
    // The fonts delete their handles before the measuring DC goes.
    removeAll();
}

RFont* LstRFont::newFont(const MCString& face, LONG height, uint32_t style, double angle)
{
    const LONG escapement = fontEscapement(angle);
    for (RDListElem* e = Int_RDList::getFirst(); e && e->isLinked(); e = e->getNext()) {
        auto* font = static_cast<RFont*>(e);
        if (font->getSize() == height && font->getStyle() == style && font->getEscapement() == escapement
            && strcmpci(font->getFace(), face) == 0)
            return font;
    }
    auto* font = new RFont;
    appendFresh(font);
    font->setData(face, height, style, angle);
    return font;
}

namespace {

int markFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM data)
{
    *reinterpret_cast<bool*>(data) = true;
    // Zero ends the enumeration, since one match is enough.
    return 0;
}

} // namespace

bool LstRFont::checkFont(const MCString& face)
{
    if (face.strLen() == 0)
        return false;
    const MString name(face);
    bool found = false;
    EnumFonts(getMeasuringDc(), name.getStr(), markFound, reinterpret_cast<LPARAM>(&found));
    return found;
}
