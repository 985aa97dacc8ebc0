// The parameter of the events a model/view button's view sends on its own
// producer: the view, a value (-1 for went down and clicked, the phase for
// the phase events) and a position. Created per event, released after it.
#pragma once

#include <corelib/RBasic.h>

#include <cstdint>

class ZnButtonViewNotify : public RBasic {
public:
    ZnButtonViewNotify() = default;
    ZnButtonViewNotify(RBasic* from, int32_t v, int32_t px, int32_t py) : sender(from), value(v), x(px), y(py) {}

    RBasic* sender = nullptr;
    int32_t value = 0;
    int32_t x = 0;
    int32_t y = 0;
};
