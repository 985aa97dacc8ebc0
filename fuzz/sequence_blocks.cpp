// Feeds outside text to the sequence block-file parser (data block "seq"),
// then gives the items it filled to a sequence and plays them with no
// objects registered and no file manager, for a bounded count of time steps.
// No read may pass the text.

#include "../mediacore/anim/src/SequenceBlockFile.h"

#include "support/QuietDevices.h"

#include <mediacore/PlaySequence.h>

#include <corelib/MCString.h>

#include <platform/Clock.h>

#include <testsupport/IdleStep.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    useQuietDevices();
    std::vector<char> bytes(data, data + size);
    const MCString text(bytes.data(), static_cast<int32_t>(size));

    ZnArray<PlaySequence::RPlaySequenceItem> items;
    if (!parseSequenceBlocks(text, "seq", items))
        return 0;
    PRBasic<PlaySequence> sequence = new PlaySequence;
    sequence->setSequence(&items);
    if (sequence->getActionCount() > items.getSize())
        std::abort();
    sequence->play(1);
    for (int step = 0; step < 64 && sequence->isPlaying(); ++step) {
        platform::advanceClock(250);
        deliverIdleStepEvents();
        sequence->time(0, static_cast<int32_t>(GetTickCount()));
    }
    sequence->setEnd();
    sequence->clearAll();
    deliverIdleStepEvents();
    return 0;
}
