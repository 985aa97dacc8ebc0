// The outline of a rectangle: a group of four colour sprites (top, left,
// right, bottom) placed just outside the rectangle (0,0)-(size) of the
// frame's own coordinates. A hit on any edge answers with the frame; the
// inside is not part of it. Made by the host; belongs to the thread that owns
// the display.
#pragma once

#include <mediacore/RColorSprite.h>
#include <mediacore/RMultiLayer.h>

#include <array>

class RFrameSprite : public RMultiLayer {
public:
    RFrameSprite();

    // Places the frame at pos around a rectangle of `size`, with edges
    // `width` pixels wide in `colour` and `alpha`. Always true.
    bool setFrame(const MSPoint& pos, const MSPoint& size, int32_t alpha, uint32_t colour, int32_t width);

private:
    std::array<RColorSprite*, 4> edges() const { return {top, left, right, bottom}; }

    PRBasic<RColorSprite> top;
    PRBasic<RColorSprite> left;
    PRBasic<RColorSprite> right;
    PRBasic<RColorSprite> bottom;
};
