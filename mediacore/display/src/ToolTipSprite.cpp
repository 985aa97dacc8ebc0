/*
 * Draws a text into a framed box on a fresh bitmap and places it near the mouse, kept within the
 * given screen rectangle.
 */
#include <mediacore/ToolTipSprite.h>

#include <mediacore/RFont.h>

#include <algorithm>
#include <limits>

ToolTipSprite::ToolTipSprite()
{
    setPriority(std::numeric_limits<int32_t>::max());
}

ToolTipSprite::~ToolTipSprite() = default;

void ToolTipSprite::show(const MCString& text, const MSPoint& mouse, const MSRect& screen)
{
    RFont* font = globalFonts.newFont("Arial", kFontHeight, 0, 0.0);
    const MSPoint size(font->getWidth(text) + 2 * (kPadX + 1), font->getHeight() + 2 * (kPadY + 1));
    // A surface of its own for every text, so the sprite sees a new picture.
    PRBasic<GdiBitmap> drawn(new GdiBitmap);
    // On failure the earlier picture and position stay as they were.
    if (!drawn->setSize(size, false))
        return;
    drawn->setColor(kInk, 255);
    drawn->setFillColor(kInk, 255);
    drawn->rect(0, 0, size.x, size.y);
    drawn->setFillColor(kFill, 255);
    // Inset by one pixel, so the ink below remains as a frame; this is the 1 added to each
    // padding.
    drawn->rect(1, 1, size.x - 1, size.y - 1);
    drawn->setFont(font);
    drawn->text(kPadX + 1, kPadY + 1, text);
    setBitmap(drawn->getBitmap());
    surface = drawn;

    // The left edge wins when the box is wider than the screen. With a screen from 0 to 800, a box
    // of 100 and the mouse at 750, x becomes 700.
    const int32_t x = std::max(screen.x1, std::min(mouse.x, screen.x2 - size.x));
    const int32_t y = std::max(screen.y1, std::min(mouse.y + kBelowMouse, screen.y2 - size.y));
    setOffset(MSPoint(x, y));
}
