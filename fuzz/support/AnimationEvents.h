// Shared by the animation reader fuzz targets: a check that ends the run,
// and a counter of the events an animation sends.
#pragma once

#include <mediacore/Animation.h>

#include <corelib/CBProducer.h>
#include <corelib/Link.h>
#include <corelib/RCallback.h>

#include "FuzzCheck.h"

namespace animfuzz {

class Events : public Linkable {
public:
    explicit Events(Animation& animation)
    {
        animation.getProducer().addCallback(RMemberCallback<Events>::create(this, &Events::cb));
    }
    int count = 0;

private:
    bool cb(int32_t&, uint32_t, RBasic*, void*)
    {
        ++count;
        return false;
    }
};

} // namespace animfuzz
