// A leaf layer that fills a rectangle of its size with one colour: caret,
// background, click-blocking overlay, frame edge. The colour word is
// 0x00BBGGRR (the top byte is carried along and ignored). It is hit anywhere
// in its coverage, the rectangle of the size last given to setSize, when its
// alpha reaches the click threshold. Made by the host; belongs to the thread
// that owns the display.
#pragma once

#include <mediacore/ISizeable.h>
#include <mediacore/RLayer.h>

class RColorSprite : public RLayer, public ISizeable {
public:
    RColorSprite();

    RRegion& getCoverage() override { return coverage; }
    // 3 width, 4 height, 7 alpha; setting 3 or 4 leaves the coverage alone.
    int32_t getValue(int32_t id) override;
    void setValue(int32_t id, int32_t value) override;
    void precopy(LayerCopyData* data) override;
    void copy(LayerCopyData* data) override;
    void postcopy(LayerCopyData* data) override;

    void setSize(int32_t w, int32_t h) override { setSize(MSPoint(w, h)); }
    // Also makes the coverage the rectangle (0,0)-(size).
    void setSize(const MSPoint& value) override;
    MSPoint getSize() override { return size; }
    void setBackgroundColor(uint32_t, uint8_t) override {}

    void setColor(uint32_t value) { colour = value; }
    uint32_t getColor() const { return colour; }

protected:
    bool cbThis(int32_t& result, uint32_t id, RBasic* param, void* user);

private:
    MSRect currentRect(const LayerCopyData& data) const;

    uint32_t colour = 0x02000000;
    uint32_t lastColour = 0xFFFFFFFF;
    MSPoint size;
    MSPoint lastSize;
    RRegion coverage;
};
