// The record of the playback messages a playable sends or posts on its
// producer: 0x05000000 when it started, 0x05000001 when it stopped or ended.
// Made for one event (count 0); a callback that keeps it takes a reference.
#pragma once

#include <corelib/RBasic.h>

#include <cstdint>

constexpr uint32_t kMsgPlayStarted = 0x05000000;
constexpr uint32_t kMsgPlayEnded = 0x05000001;

class PlayNotify : public RBasic {
public:
    PlayNotify(RBasic* from, int32_t v1, int32_t v2, int32_t v3, int32_t v4)
        : sender(from), value1(v1), value2(v2), value3(v3), value4(v4) {}

    RBasic* sender;
    int32_t value1;
    int32_t value2;
    int32_t value3;
    int32_t value4;
};
