// One idle step of the engine, its heartbeat: idle begins (chain and
// display), the delayed events are moved in front of the posted ones, the
// posted events are delivered, then time advances and a frame is drawn,
// and idle ends. The behaviour object must be the display
// (setBehaviourObject(&display->producer, display)); without one the step
// does nothing. Runs on the thread that owns the display: the display loop
// sends kMsgIdleStep down the chain, a host without a display thread calls
// idle from its idle handler.
#pragma once

#include <mediacore/Behaviour.h>
#include <mediacore/RDisplay.h>

constexpr uint32_t kMsgIdleStep = 0x40107500;
constexpr uint32_t kMsgIdleBegins = 0x40107501;
constexpr uint32_t kMsgIdleEnds = 0x40107502;

class BehaviourDisplayIdle : public BehaviourBaseEx {
public:
    int32_t getCID() const override { return 4213; }

    void idle();

    bool cbExternalA(int32_t& result, uint32_t id, RBasic* param, void* user) override;
    void behaviourObjectChanged() override;

private:
    RDisplay* display = nullptr;
};
