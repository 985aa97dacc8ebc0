// The record of the focus and capture messages (0x0A000000 to 0x0A000006):
// who asks, the layer to focus or capture, and two numbers for the
// receivers' use. Made on the heap for one delivery, like every record; it
// belongs to the thread that runs that delivery.
#pragma once

#include <corelib/RBasic.h>

#include <cstdint>

class FocusNotify : public RBasic {
public:
    FocusNotify() = default;
    FocusNotify(RBasic* from, RBasic* target, int32_t v1, int32_t v2)
        : sender(from), object(target), value1(v1), value2(v2)
    {
    }

    RBasic* sender = nullptr;
    RBasic* object = nullptr;
    int32_t value1 = 0;
    int32_t value2 = 0;
};
