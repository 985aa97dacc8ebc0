// The records the user-interface behaviour sends to the other members of its
// behaviour chain: the layer under the mouse or the entered layer changed
// (0x40106C02, 0x40106C03), and the notice before and after each chain send
// (0x40106C00), which a member may answer or rewrite. Made on the heap for
// one delivery; fields are public.
#pragma once

#include <mediacore/RLayer.h>

#include <corelib/RBasic.h>

#include <cstdint>

constexpr uint32_t kMsgUISendNotice = 0x40106C00;
constexpr uint32_t kMsgUILayerChanging = 0x40106C02;
constexpr uint32_t kMsgUILayerChanged = 0x40106C03;

// Which layer changed.
constexpr int32_t kUIHitLayer = 1;
constexpr int32_t kUIEnteredLayer = 2;

class BehaviourUIBasicNotify : public RBasic {
public:
    BehaviourUIBasicNotify() = default;
    BehaviourUIBasicNotify(RBasic* from, int32_t which, RLayer* now, RLayer* before)
        : sender(from), kind(which), newLayer(now), oldLayer(before)
    {
    }
    RBasic* sender = nullptr;
    int32_t kind = 0;
    RLayer* newLayer = nullptr;
    RLayer* oldLayer = nullptr;
};

// Phases of the send notice: 1 before a chain send, 2 after it.
constexpr int32_t kUIBeforeSend = 1;
constexpr int32_t kUIAfterSend = 2;

class BehaviourUIBasicSendNotify : public RBasic {
public:
    BehaviourUIBasicSendNotify() = default;
    BehaviourUIBasicSendNotify(RBasic* from, int32_t when, uint32_t message, RBasic* parameter)
        : sender(from), phase(when), id(message), param(parameter)
    {
    }
    RBasic* sender = nullptr;
    int32_t phase = 0;
    uint32_t id = 0;
    PRBasic<RBasic> param;
    // Receives the layer the event was last sent to; may be null.
    RBasic** layerOut = nullptr;
    int32_t result = 0;
    bool handled = false;
};
