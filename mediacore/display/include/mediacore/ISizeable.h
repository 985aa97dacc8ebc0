// The size interface of sprites and widgets: a size in pixels and a
// background colour with its alpha.
#pragma once

#include <corelib/MSRect.h>

#include <cstdint>

class ISizeable {
public:
    virtual ~ISizeable() = default;
    virtual void setSize(int32_t w, int32_t h) = 0;
    virtual void setSize(const MSPoint& size) = 0;
    virtual MSPoint getSize() = 0;
    virtual void setBackgroundColor(uint32_t colour, uint8_t alpha) = 0;
};
