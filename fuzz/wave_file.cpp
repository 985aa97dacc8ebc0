// Reads arbitrary bytes as a sound file the ways the engine does. The static
// sound loads them from a memory file; a loaded sound is saved into another
// memory file, which must load again to the same format and data, and is
// mixed into a small buffer at its own shape. The sound object opens the
// same bytes and plays them for a few idle steps on the null device.

#include <mediacore/RSoundStatic.h>
#include <mediacore/SoundObj.h>

#include <vaultfs/RMemFile.h>

#include <platform/Clock.h>

#include <testsupport/IdleStep.h>

#include "support/SoundFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>


namespace {

void loadSaveAndMix(IFile* file)
{
    RSoundStatic sound;
    if (!sound.loadSound(file))
        return;
    PRBasic<RMemFile> saved = new RMemFile;
    check(sound.saveSound(static_cast<IFile*>(saved)));
    saved->goStart();
    RSoundStatic again;
    check(again.loadSound(static_cast<IFile*>(saved)));
    check(again.getFormat() == sound.getFormat() && again.getData() == sound.getData());
    for (const int32_t bytesPerSample : {1, 2}) {
        unsigned char target[64] = {};
        sound.mixExportSound(target, sizeof target, sound.getRate(), sound.getChannels(), bytesPerSample, 3);
    }
    sound.play();
    platform::advanceClock(5);
    sound.getPos();
    sound.stop(false);
}

void openAndPlay(IFile* file)
{
    PRBasic<SoundObj> sound = new SoundObj;
    sound->open(file, nullptr, false);
    sound->play();
    for (int step = 0; step < 3; ++step) {
        platform::advanceClock(7);
        deliverIdleStepEvents();
        sound->getPos();
    }
    sound->stop(false);
    deliverIdleStepEvents();
}

} // namespace


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 24))
        return 0;
    useQuietDevices();
    PRBasic<RMemFile> file = new RMemFile;
    file->setExternalMemory(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    loadSaveAndMix(file);
    file->goStart();
    openAndPlay(file);
    return 0;
}
