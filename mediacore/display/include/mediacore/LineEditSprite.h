// A one-line text input field: a group that draws its text into a GDI surface
// shown by an image sprite child and shows a blinking caret above it. While
// active it takes key presses (0x03000002), filters typed characters through
// a character set, a length limit and an optional pixel width, edits at the
// caret when full editing is on (else only at the end), and tells listeners
// on its own producer of every key it takes and of Enter. The caret is a
// colour sprite child, shown by its alpha. Made by the host, held by its references;
// belongs to the thread that owns the display.
#pragma once

#include <mediacore/GdiBitmap.h>
#include <mediacore/RFont.h>
#include <mediacore/RColorSprite.h>
#include <mediacore/RImageSprite.h>
#include <mediacore/RMultiLayer.h>

#include <corelib/MCharset.h>
#include <corelib/MString.h>

#include <cstdint>

// Events on the line edit's producer.
constexpr uint32_t kMsgLineEditEnter = 0x40103B00;  // null parameter
constexpr uint32_t kMsgLineEditKeyAsk = 0x40103B01; // a non-zero result vetoes the key
constexpr uint32_t kMsgLineEditKeyTaken = 0x40103B02;

// Engine key words (appshell/KeyConvert.h): bit 0x0100 marks a special key,
// the code is the word AND 0x0FFF; the special keys the field edits with.
constexpr uint16_t kLineEditSpecialKey = 0x0100;
constexpr uint16_t kLineEditKeyCodeMask = 0x0FFF;
constexpr uint16_t kLineEditKeyBackspace = 0x101;
constexpr uint16_t kLineEditKeyDelete = 0x102;
constexpr uint16_t kLineEditKeyLeft = 0x103;
constexpr uint16_t kLineEditKeyRight = 0x104;
constexpr uint16_t kLineEditKeyEnter = 0x107;

class LineEditSprite : public RMultiLayer {
public:
    LineEditSprite();
    ~LineEditSprite() override;

    int32_t getCID() const override { return 4155; }

    void setSize(int32_t width, int32_t height);
    void setSize(const MSPoint& size) { setSize(size.x, size.y); }
    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    void setFont(RFont* value);
    RFont* getFont() const { return font; }
    // Colour words 0x00BBGGRR; the top byte is ignored by the fill.
    void setTextColor(uint32_t colour, uint8_t alpha);
    void setBackgroundColor(uint32_t colour, uint8_t alpha);
    // Off moves the caret to the end of the text.
    void setFullEdit(bool on);
    void setCharset(const MCharset& set) { charset = set; }
    // Limits typing only; the text is not shortened.
    void setLimit(int32_t value) { limit = value; }
    // Centred and align right exclude each other; with neither the text is
    // left aligned.
    void setCentered(bool on);
    void setAlignRight(bool on);
    void setScrolling(bool on);
    // The caret follows at the next time step.
    void setActive(bool on) { active = on; }
    bool isActive() const { return active; }
    // Puts the caret at the end.
    void setText(const MCString& value);
    MString getText() const { return text; }
    // Negative: no limit.
    void setMaxTextWidth(int32_t value) { maxTextWidth = value; }
    // Shown at the next update.
    void setPasswordMode(bool on) { passwordMode = on; }

    int32_t getCaretPosition() const { return caretPosition; }
    int32_t getCaretX() const { return caretX; }
    RImageSprite* getTextSprite() const { return textSprite; }
    RColorSprite* getCaret() const { return caret; }

    bool cbThis(int32_t& result, uint32_t id, RBasic* param, void* user);

protected:
    // Called last by update with the y of the text line; empty here.
    virtual void processYExtensions(int32_t y);
    // Redraws the surface and places the caret; needs a size and a font.
    void update();
    // Edits by one engine key word; true when the key was taken.
    bool processKey(uint16_t key);

private:
    bool typeCharacter(char c);
    bool processSpecialKey(uint16_t code);
    bool keyDown(int32_t& result, KeyNotify* key);
    MString shownText() const;
    // The caret bar, 2 pixels wide.
    void sizeCaret(int32_t caretHeight);

    int32_t width = 0;
    int32_t height = 0;
    PRBasic<RFont> font;
    PRBasic<GdiBitmap> surface;
    PRBasic<RImageSprite> textSprite;
    PRBasic<RColorSprite> caret;
    uint32_t backgroundColor = 0x02000000;
    uint8_t backgroundAlpha = 0;
    uint32_t textColor = 0x02000000;
    uint8_t textAlpha = 255;
    bool active = false;
    int32_t limit = 10000;
    MCharset charset;
    bool fullEdit = false;
    bool centered = true;
    bool alignRight = false;
    bool scrolling = false;
    bool passwordMode = false;
    int32_t caretPosition = 0;
    int32_t caretX = 0;
    int32_t maxTextWidth = -1;
    MString text;
};
