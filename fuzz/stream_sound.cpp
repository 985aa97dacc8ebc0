// Opens arbitrary bytes as a sound element of the streamed player's sound
// track, on the null sound device: a refused sound answers false and keeps
// its length 0; an accepted one has a length of 0 or more and plays for a
// few idle steps.

#include <mediacore/StreamAnimControl.h>

#include <vaultfs/RMemFile.h>

#include <platform/Clock.h>

#include <testsupport/IdleStep.h>

#include "support/SoundFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 24))
        return 0;
    useQuietDevices();
    PRBasic<RMemFile> file = new RMemFile;
    file->setExternalMemory(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    StRBasic<StreamAnimControl> control;
    SoundTrackStream track(&control);
    PRBasic<StreamSoundTrackElem> elem = new StreamSoundTrackElem(&track);
    if (!elem->openSound(file)) {
        check(elem->getLength() == 0);
        return 0;
    }
    check(elem->getLength() >= 0);
    elem->getSound()->play();
    for (int step = 0; step < 3; ++step) {
        platform::advanceClock(7);
        deliverIdleStepEvents();
        elem->getSound()->getPos();
    }
    elem->getSound()->stop(false);
    deliverIdleStepEvents();
    return 0;
}
