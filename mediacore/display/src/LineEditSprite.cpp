#include <mediacore/LineEditSprite.h>

#include <mediacore/DisplayNotify.h>

#include <corelib/RCallback.h>

namespace {

constexpr uint32_t kCaretColour = 0x020000A0;
constexpr uint32_t kColourBits = 0x00FFFFFF;

constexpr int32_t kVirtualKeyDecimal = 0x6E;
constexpr uint16_t kKeyComma = 0x002C;

MString stars(int32_t count)
{
    MString out;
    for (int32_t i = 0; i < count; ++i)
        out += '*';
    return out;
}

// The first n characters of s, then `middle`, then s from `from` on.
MString spliced(const MString& s, int32_t n, const MCString& middle, int32_t from)
{
    MString out(MCString(s.getStr(), n));
    out += middle;
    out += MCString(s.getStr() + from, s.strLen() - from);
    return out;
}

} // namespace

LineEditSprite::LineEditSprite()
{
    charset = MCharset::getSet(15);
    charset.set(32);
    setClaimHits(true);
    surface = new GdiBitmap;

    textSprite = new RImageSprite;
    textSprite->setBitmap(surface->getBitmap());
    textSprite->setClickThreshold(0);
    textSprite->setPriority(0);
    addLayer(textSprite);

    caret = new RColorSprite;
    caret->setColor(kCaretColour);
    caret->setPriority(2);
    caret->setClickThreshold(256);
    caret->setAlpha(0);
    addLayer(caret);

    getProducer().addCallback(RMemberCallback<LineEditSprite>::create(this, &LineEditSprite::cbThis));
}

// The members go in reverse order of declaration: text, caret, text sprite, surface, font.
LineEditSprite::~LineEditSprite() = default;

void LineEditSprite::setSize(int32_t w, int32_t h)
{
    if (w == width && h == height)
        return;
    width = w;
    height = h;
    surface->setSize(MSPoint(w, h), true);
    textSprite->setBitmap(surface->getBitmap());
    update();
}

void LineEditSprite::setFont(RFont* value)
{
    font = value;
    update();
}

void LineEditSprite::setTextColor(uint32_t colour, uint8_t alpha)
{
    if (colour == textColor && alpha == textAlpha)
        return;
    textColor = colour;
    textAlpha = alpha;
    update();
}

void LineEditSprite::setBackgroundColor(uint32_t colour, uint8_t alpha)
{
    if (colour == backgroundColor && alpha == backgroundAlpha)
        return;
    backgroundColor = colour;
    backgroundAlpha = alpha;
    update();
}

void LineEditSprite::setFullEdit(bool on)
{
    if (on == fullEdit)
        return;
    fullEdit = on;
    if (!on && caretPosition != text.strLen()) {
        caretPosition = text.strLen();
        update();
    }
}

void LineEditSprite::setCentered(bool on)
{
    if (on == centered)
        return;
    centered = on;
    alignRight = false;
    update();
}

void LineEditSprite::setAlignRight(bool on)
{
    if (on == alignRight)
        return;
    alignRight = on;
    centered = false;
    update();
}

void LineEditSprite::setScrolling(bool on)
{
    if (on == scrolling)
        return;
    scrolling = on;
    update();
}

void LineEditSprite::setText(const MCString& value)
{
    text = MString(value);
    caretPosition = text.strLen();
    update();
}

void LineEditSprite::processYExtensions(int32_t) {}

MString LineEditSprite::shownText() const
{
    return passwordMode ? stars(text.strLen()) : text;
}

void LineEditSprite::sizeCaret(int32_t caretHeight)
{
    const MSPoint size(2, caretHeight);
    if (caret->getSize() != size)
        caret->setSize(size);
}

void LineEditSprite::update()
{
    if (width == 0 || height == 0 || !font)
        return;
    const MString shown = shownText();
    surface->setFillColor(backgroundColor & kColourBits, backgroundAlpha);
    surface->rect(0, 0, width, height);
    surface->setFont(font);
    surface->setColor(textColor & kColourBits, textAlpha);

    const int32_t w = font->getWidth(shown);
    const int32_t h = font->getHeight();
    int32_t x = 0;
    if (w > width && scrolling)
        x = width - w;
    else if (centered)
        x = (width - w) / 2;
    else if (alignRight)
        x = width - w - 2;
    const int32_t y = (height - h) / 2;
    surface->text(x, y, shown);
    // The text sprite shows the surface in place: its pixels changed.
    addOddDirty(MSRect(0, 0, width, height));

    caretX = font->getWidth(MCString(shown.getStr(), caretPosition)) + x;
    sizeCaret(h + 2);
    caret->setOffset(MSPoint(caretX, y));
    processYExtensions(y);
}

bool LineEditSprite::typeCharacter(char c)
{
    if (!charset.isInSet(c))
        return true;
    if (maxTextWidth >= 0 && font) {
        MString candidate;
        if (passwordMode) {
            candidate = stars(text.strLen() + 1);
        } else {
            candidate = text;
            candidate += c;
        }
        if (font->getWidth(candidate) > maxTextWidth)
            return false;
    }
    if (text.strLen() < limit) {
        const char typed[] = {c, 0};
        if (fullEdit && caretPosition < text.strLen())
            text = spliced(text, caretPosition, MCString(typed, 1), caretPosition);
        else
            text += c;
        ++caretPosition;
        update();
    }
    return true;
}

bool LineEditSprite::processSpecialKey(uint16_t code)
{
    const int32_t length = text.strLen();
    switch (code) {
    case kLineEditKeyLeft:
        if (!fullEdit || caretPosition <= 0)
            return false;
        --caretPosition;
        update();
        return true;
    case kLineEditKeyRight:
        if (!fullEdit || caretPosition >= length)
            return false;
        ++caretPosition;
        update();
        return true;
    case kLineEditKeyDelete:
        if (!fullEdit || caretPosition >= length)
            return false;
        text = spliced(text, caretPosition, MCString(), caretPosition + 1);
        update();
        return true;
    case kLineEditKeyBackspace:
        if (length == 0)
            return true;
        if (fullEdit && caretPosition < length) {
            if (caretPosition == 0)
                return true;
            text = spliced(text, caretPosition - 1, MCString(), caretPosition);
        } else {
            text.removeTail(1);
        }
        --caretPosition;
        update();
        return true;
    case kLineEditKeyEnter: {
        int32_t ignored = 0;
        getProducer().sendCallback(ignored, kMsgLineEditEnter, nullptr);
        return true;
    }
    default:
        return false;
    }
}

bool LineEditSprite::processKey(uint16_t key)
{
    if ((key & kLineEditSpecialKey) == 0)
        return typeCharacter(static_cast<char>(key & 0xFF));
    return processSpecialKey(key & kLineEditKeyCodeMask);
}

bool LineEditSprite::keyDown(int32_t& result, KeyNotify* key)
{
    if (!active || !key)
        return false;
    int32_t veto = 0;
    getProducer().sendCallback(veto, kMsgLineEditKeyAsk, key);
    if (veto != 0) {
        result = 0;
        return true;
    }
    if (key->virtualKey == kVirtualKeyDecimal)
        key->code = kKeyComma;
    if (!processKey(key->code))
        return false;
    int32_t ignored = 0;
    getProducer().sendCallback(ignored, kMsgLineEditKeyTaken, key);
    result = 0;
    return true;
}

bool LineEditSprite::cbThis(int32_t& result, uint32_t id, RBasic* param, void*)
{
    if (id == kMsgTime) {
        const auto* step = static_cast<TimeNotify*>(param);
        const bool shown = active && step && step->time2 % 1000 < 500;
        caret->setAlpha(shown ? 255 : 0);
        return false;
    }
    if (id == kMsgKeyDown)
        return keyDown(result, static_cast<KeyNotify*>(param));
    return false;
}
