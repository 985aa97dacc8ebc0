// Draws one RBitmap as a frame of any size: the four corners are copied
// unchanged, the four borders stretched by repeating one row or column of
// the source, and the centre filled with the source pixel (left, top). Made
// by the host; holds one reference on its bitmap; belongs to the thread that
// owns the display.
//
// The borders are drawn by the row and column replicators of the bitmap
// library, which exist for (target, source) standard formats (6, 7), (6, 6)
// and (18, 6). For any other pair the sprite draws nothing at all (a frame
// without borders would look broken) and warns on each copy.
//
// A frame smaller than left + right + 1 or top + bottom + 1 in either
// direction is not drawn; when it shrinks to such a size its last drawn
// place is still reported, so nothing stale stays on screen.
#pragma once

#include <mediacore/ISizeable.h>
#include <mediacore/RLayer.h>

class ImageFrameSprite : public RLayer, public ISizeable {
public:
    ImageFrameSprite();
    ~ImageFrameSprite() override;

    int32_t getCID() const override { return 4183; }

    // The rectangle (0,0)-(size), empty without bitmap.
    RRegion& getCoverage() override;
    // 3 width, 4 height of the frame.
    int32_t getValue(int32_t id) override;
    void setValue(int32_t id, int32_t value) override;
    void precopy(LayerCopyData* data) override;
    void copy(LayerCopyData* data) override;
    void postcopy(LayerCopyData* data) override;

    void setSize(int32_t w, int32_t h) override { setSize(MSPoint(w, h)); }
    void setSize(const MSPoint& value) override { size = value; }
    MSPoint getSize() override { return size; }
    void setBackgroundColor(uint32_t, uint8_t) override {}

    // Takes the bitmap when it is another one or marked changed, and unpacks
    // it in place.
    void setBitmap(RBitmap* value);
    RBitmap* getBitmap() const { return bitmap; }
    void setBorders(int32_t left, int32_t top, int32_t right, int32_t bottom);

protected:
    bool cbThis(int32_t& result, uint32_t id, RBasic* param, void* user);

private:
    // The frame is big enough to hold its borders and one centre pixel.
    bool fitsBorders() const;
    // The source pixel a frame point shows.
    MSPoint sourcePoint(const MSPoint& p) const;
    // The four strips around the uniform centre that a move or resize
    // touched; false when the whole frame must be reported.
    bool addBorderStrips(const LayerCopyData& data, const MSRect& last, const MSRect& now, uint8_t aNow,
                         uint8_t aLast) const;
    void drawPart(const LayerCopyData& data, const MSRect& part, int column, int row, uint8_t alpha,
                  uint32_t centreColour, uint8_t centreAlpha) const;

    PRBasic<RBitmap> bitmap;
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    MSPoint size;
    MSPoint lastSize;
    bool relayout = false;
    bool drawn = false;
    RRegion coverage;
};
