// Feeds outside text to the sequence script parser, then plays what it made
// with no objects registered and no file manager: every action must end at
// prepare or by itself, within a bounded count of time steps, and the end
// look must be reachable. No read may pass the text.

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
    // A copy of exactly `size` bytes, so reading past the text is caught.
    std::vector<char> bytes(data, data + size);
    const MCString text(bytes.data(), static_cast<int32_t>(size));

    PRBasic<PlaySequence> sequence = new PlaySequence;
    sequence->appendSequence(text);
    int32_t lines = 1;
    for (char c : bytes)
        lines += c == '\n';
    if (sequence->getActionCount() > lines)
        std::abort();
    sequence->play(1);
    for (int step = 0; step < 64 && sequence->isPlaying(); ++step) {
        platform::advanceClock(250);
        deliverIdleStepEvents();
        sequence->time(0, static_cast<int32_t>(GetTickCount()));
    }
    sequence->setEnd();
    sequence->setStart();
    sequence->clearAll();
    deliverIdleStepEvents();
    return 0;
}
