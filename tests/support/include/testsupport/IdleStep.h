// Delivers the posted events as one idle step does: the delayed events are
// moved in front of the posted ones, then the posted queue is drained
// (events posted meanwhile are delivered in the same step; delayed posts
// wait for the next one). For test programs that link corelib.
#pragma once

#include <corelib/RPostEvent.h>

inline void deliverIdleStepEvents()
{
    globalPostEvents.importListHead(globalPostDelayEvents);
    globalPostEvents.processAll();
}
