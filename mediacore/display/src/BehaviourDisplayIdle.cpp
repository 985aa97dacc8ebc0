/*
 * Runs one idle step for each kMsgIdleStep: it announces the start, processes posted events, moves
 * the display on in time and announces the end.
 */
#include <mediacore/BehaviourDisplayIdle.h>

#include <mediacore/BehaviourChain.h>

#include <corelib/RPostEvent.h>

#include <platform/Clock.h>

void BehaviourDisplayIdle::idle()
{
    if (display == nullptr)
        return;
    int32_t result = 0;
    sendChainCallback(result, kMsgIdleBegins, nullptr, kChainOthers);
    sendObjectCallback(result, kMsgIdleBegins, nullptr);
    // The delayed events join the main queue before processAll, so they get their turn in this
    // step.
    globalPostEvents.importListHead(globalPostDelayEvents);
    // When processAll returns false the display is left alone, but the end notices below still go
    // out.
    if (globalPostEvents.processAll()) {
        const auto now = static_cast<int32_t>(GetTickCount());
        display->time(now, now);
        display->update();
    }
    // The end is told in the reverse order of the start, object first and chain second, so the two
    // pairs nest.
    sendObjectCallback(result, kMsgIdleEnds, nullptr);
    sendChainCallback(result, kMsgIdleEnds, nullptr, kChainOthers);
}

bool BehaviourDisplayIdle::cbExternalA(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    if (id != kMsgIdleStep)
        return BehaviourBaseEx::cbExternalA(result, id, param, user);
    idle();
    result = 0;
    return true;
}

void BehaviourDisplayIdle::behaviourObjectChanged()
{
    display = dynamic_cast<RDisplay*>(getBehaviourObject());
}
