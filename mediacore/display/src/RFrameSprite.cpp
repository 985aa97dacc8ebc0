/*
 * Draws a coloured frame around a rectangle out of four colour sprites, which setFrame places and
 * colours together.
 */
#include <mediacore/RFrameSprite.h>

RFrameSprite::RFrameSprite()
    : top(new RColorSprite), left(new RColorSprite), right(new RColorSprite), bottom(new RColorSprite)
{
    for (RColorSprite* edge : edges()) {
        edge->setPriority(0);
        addLayer(edge);
    }
    setClaimHits(true);
}

// The edges lie outside the rectangle: size 100 x 50 with width 2 puts top at (-2, -2), 104 x 2,
// and left at (-2, 0), 2 x 50. Top and bottom take the corners, so translucent edges do not
// overlap.
bool RFrameSprite::setFrame(const MSPoint& pos, const MSPoint& size, int32_t alpha, uint32_t colour, int32_t width)
{
    setOffset(pos);
    top->setOffset(MSPoint(-width, -width));
    top->setSize(size.x + 2 * width, width);
    left->setOffset(MSPoint(-width, 0));
    left->setSize(width, size.y);
    right->setOffset(MSPoint(size.x, 0));
    right->setSize(width, size.y);
    bottom->setOffset(MSPoint(-width, size.y));
    bottom->setSize(size.x + 2 * width, width);
    for (RColorSprite* edge : edges()) {
        edge->setColor(colour);
        edge->setAlpha(alpha);
    }
    return true;
}
