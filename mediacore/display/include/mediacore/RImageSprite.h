// The leaf layer that shows one RBitmap at the layer's offset, with the
// layer's alpha and zoom; the bitmap pixel `handle` lies on the offset. It
// answers the hit test by the pixel alpha of the bitmap. It holds one
// reference on its bitmap. Belongs to the thread that owns the display.
#pragma once

#include <mediacore/RLayer.h>

#include <corelib/MCString.h>

class RImageSprite : public RLayer {
public:
    RImageSprite();
    ~RImageSprite() override;

    int32_t getCID() const override { return 4119; }

    RRegion& getCoverage() override;
    int32_t getValue(int32_t id) override;
    void setValue(int32_t id, int32_t value) override;
    void precopy(LayerCopyData* data) override;
    void copy(LayerCopyData* data) override;
    void postcopy(LayerCopyData* data) override;
    // The sprite's own handler answers the hit test only.
    bool idleOnTime() const override;
    // Settled with the same place, bitmap, size and handle as drawn, the
    // bitmap not marked changed. The bitmap is marked shown, so its changes
    // move FrameStamp::keptEpoch.
    SinceDrawn sinceDrawn(const FrameStamp* frame) const override;

    void setBitmap(RBitmap* bitmap);
    void releaseBitmap();
    RBitmap* getBitmap() const { return bitmap; }
    // Loading from the image pool is not provided: both end the process.
    [[noreturn]] void loadBitmap(const MCString& name);
    [[noreturn]] void loadBitmapFormat(const MCString& name, GfxFormat* format);

    void setHandle(const MSPoint& point);
    const MSPoint& getHandle() const { return handle; }
    // Half the bitmap size; (0,0) without bitmap.
    MSPoint getCenter() const;
    // The offset plus half the bitmap size; needs a bitmap.
    MSPoint getAbsCenter() const;
    // Places the bitmap's centre at p.
    void setCenterOffset(const MSPoint& p);

protected:
    // The placed rectangle.
    MSRect drawnBounds(const MSPoint& at, float zoomAbove) const override;
    bool cbThis(int32_t& result, uint32_t id, RBasic* param, void* user);

private:
    MSPoint bitmapSize() const;
    // The rectangles of this frame and of the last one in the walk's target.
    MSRect currentRect(const LayerCopyData& data) const;
    MSRect lastRect(const LayerCopyData& data) const;

    PRBasic<RBitmap> bitmap;
    MSPoint lastSize;
    MSPoint handle;
    MSPoint lastHandle;
    bool changed = false;
    RRegion coverage;
    // The rectangle added to the dirty region in the last precopy that added
    // one, and that walk's number (DirtyPieces::walkAddingTo; 0 for none).
    uint64_t addedWalk = 0;
    MSRect addedRect;
};
