// The font and text calls of the mini-GDI.

#include "../gdi/GdiObjects.h"
#include "FontInstance.h"

#include <platform/Gdi.h>
#include <platform/TextCodec.h>

#include <cstring>

namespace {

using namespace platform::detail;

// Callers may test the returned font alone: it is non-null only when the device context was found,
// so dcOut is then valid too. The pointer is borrowed; the font object's own shared_ptr keeps the
// instance alive once the temporary here has gone.
FontInstance* dcFontInstance(HDC hdc, DeviceContext** dcOut = nullptr)
{
    DeviceContext* dc = findDc(hdc);
    if (dcOut)
        *dcOut = dc;
    return dc ? realisedFont(dcFont(*dc)).get() : nullptr;
}

// A negative length must stop here, since the cast to size_t would turn it into a huge count.
std::u32string textOf(LPCSTR text, int length)
{
    if (text == nullptr || length <= 0)
        return {};
    return platform::cp1252ToCodePoints(std::string_view(text, static_cast<size_t>(length)));
}

} // namespace

std::shared_ptr<FontInstance> platform::detail::realisedFont(FontObject* font)
{
    if (font == nullptr)
        return nullptr;
    static std::mutex stockLock;
    // One lock serves every font object, so two threads cannot both find the instance empty and
    // realise it twice. A failed creation leaves it null, and the next call tries again.
    const std::lock_guard guard(stockLock);
    if (!font->instance)
        font->instance = FontInstance::create(font->logFont);
    return font->instance;
}

HFONT CreateFontIndirect(const LOGFONTA* font)
{
    if (font == nullptr)
        return nullptr;
    // The font is realised before it gets a handle, so a font that cannot be loaded never enters
    // the table.
    std::shared_ptr<FontInstance> instance = FontInstance::create(*font);
    if (!instance)
        return nullptr;
    return static_cast<HFONT>(GdiTable::instance().add(std::make_unique<FontObject>(*font, std::move(instance))));
}

BOOL GetTextMetrics(HDC dc, TEXTMETRICA* metrics)
{
    FontInstance* font = dcFontInstance(dc);
    if (font == nullptr || metrics == nullptr)
        return FALSE;
    *metrics = font->metrics();
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int length, SIZE* size)
{
    FontInstance* font = dcFontInstance(dc);
    if (font == nullptr || size == nullptr || length < 0 || (text == nullptr && length > 0))
        return FALSE;
    *size = font->extent(textOf(text, length));
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length)
{
    DeviceContext* dc = nullptr;
    FontInstance* font = dcFontInstance(hdc, &dc);
    if (font == nullptr || length < 0 || (text == nullptr && length > 0))
        return FALSE;
    const COLORREF background = dc->state.bkColour;
    // A null background leaves the pixels behind the text alone; the local copy only has to live
    // until draw returns.
    font->draw(dcSurface(*dc), x, y, textOf(text, length), dc->state.textColour,
               dc->state.bkMode == OPAQUE ? &background : nullptr);
    return TRUE;
}

// Returns the callback's last answer, or 1 when there is no style to report. An answer of 0 stops
// the walk.
int EnumFonts(HDC, LPCSTR face, FONTENUMPROCA proc, LPARAM data)
{
    if (proc == nullptr)
        return 0;
    int answer = 1;
    for (const FontStyle& style : installedStyles(face)) {
        LOGFONTA font{};
        font.lfWeight = style.weight;
        font.lfItalic = style.italic ? 1 : 0;
        font.lfCharSet = DEFAULT_CHARSET;
        // The structure starts zeroed and the last byte is never written, so a long name is cut
        // but stays terminated.
        std::strncpy(font.lfFaceName, style.family.c_str(), LF_FACESIZE - 1);
        TEXTMETRICA metrics{};
        metrics.tmWeight = style.weight;
        metrics.tmItalic = font.lfItalic;
        answer = proc(&font, &metrics, TRUETYPE_FONTTYPE, data);
        if (answer == 0)
            break;
    }
    return answer;
}
