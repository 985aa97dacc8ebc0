// The tooltip the root display layer shows: the text in one line, in 14-pixel
// Arial, black on light yellow with a black 1-pixel border and 3 (2) pixels
// of room beside (above and below) the text, drawn like any other sprite at
// the top of the root's tree. It sits 20 pixels below the mouse position,
// moved left and up as far as needed to stay on the screen. It takes no
// hits, so the mouse over it still reaches the layer below. Made and owned
// by the root display layer; belongs to the thread that owns the display.
#pragma once

#include <mediacore/GdiBitmap.h>
#include <mediacore/RImageSprite.h>

#include <corelib/MCString.h>
#include <corelib/MSPoint.h>
#include <corelib/MSRect.h>

class ToolTipSprite : public RImageSprite {
public:
    ToolTipSprite();
    ~ToolTipSprite() override;

    // Draws `text` and places it for the mouse at `mouse` inside `screen`
    // (both in the coordinates of the sprite's group).
    void show(const MCString& text, const MSPoint& mouse, const MSRect& screen);

    // No point is covered: the tooltip is never hit.
    RRegion& getCoverage() override { return noCoverage; }

    static constexpr int32_t kBelowMouse = 20;
    static constexpr int32_t kFontHeight = 14;
    static constexpr int32_t kPadX = 3;
    static constexpr int32_t kPadY = 2;
    static constexpr uint32_t kFill = 0x00E1FFFF;  // 0x00BBGGRR
    static constexpr uint32_t kInk = 0x00000000;

private:
    PRBasic<GdiBitmap> surface;
    RRegion noCoverage;
};
