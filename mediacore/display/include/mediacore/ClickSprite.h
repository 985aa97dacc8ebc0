// An invisible layer that takes clicks where a mask bitmap is opaque enough:
// a hot spot of any shape over a painted background. It draws nothing and
// adds nothing to a frame. The mask pixel `handle` lies on the layer's
// offset. Unlike the image sprite it is hit only where the mask alpha times
// the layer alpha lies strictly above the click threshold. It holds one
// reference on its mask. Made by the host; belongs to the thread that owns
// the display.
#pragma once

#include <mediacore/RLayer.h>

#include <corelib/MCString.h>

class ClickSprite : public RLayer {
public:
    ClickSprite();
    ~ClickSprite() override;

    int32_t getCID() const override { return 4102; }

    // The coverage as last built (by setHandle and each time step).
    RRegion& getCoverage() override { return coverage; }
    // 3, 4 the mask size; 5, 6 the handle.
    int32_t getValue(int32_t id) override;
    void setValue(int32_t id, int32_t value) override;

    // Loads the mask image, unpacks it, and moves the layer to the offset
    // stored with the image. False when the image does not load (the mask is
    // then empty and never hit).
    bool loadBitmap(const MCString& name);
    void releaseBitmap();
    RBitmap* getBitmap() const { return mask; }

    void setHandle(const MSPoint& point);
    const MSPoint& getHandle() const { return handle; }

protected:
    bool cbThis(int32_t& result, uint32_t id, RBasic* param, void* user);

private:
    void rebuildCoverage();

    PRBasic<RBitmap> mask;
    MSPoint handle;
    RRegion coverage;
};
