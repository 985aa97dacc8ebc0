// Feeds arbitrary bytes to the memory animation's file reader ("ANI2" of
// global versions 1 and 2, and "MANI"). A refused file answers false and
// sends no event; an accepted one is written back with writeRiff and read
// again, and both loads must describe the same objects, clips, cells and
// images.

#include <mediacore/MemAnimation.h>

#include "../mediacore/anim/tests/AnimDescribe.h"

#include "support/AnimationEvents.h"

#include <platform/MessageBox.h>
#include <vaultfs/RMemFile.h>
#include <vaultfs/RiffFile.h>

#include <cstdint>
#include <cstdlib>

using animfuzz::Events;

namespace {

PRBasic<RMemFile> memoryFile(const uint8_t* data, size_t size)
{
    PRBasic<RMemFile> file(new RMemFile);
    file->write(data, static_cast<int32_t>(size));
    file->goStart();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::discardMessageBoxes();
    if (size > (1u << 20))
        return 0;
    StRBasic<MemAnimation> first;
    Events events(first);
    if (!first.loadAnimation(static_cast<IFile*>(memoryFile(data, size)))) {
        check(events.count == 0);
        return 0;
    }
    check(events.count == 1);
    PRBasic<RMemFile> written(new RMemFile);
    {
        RiffFile riff;
        if (!riff.createRiff(written, MCString("ANI2")) || !first.writeRiff(&riff) || !riff.close())
            return 0;
    }
    written->goStart();
    StRBasic<MemAnimation> second;
    check(second.loadAnimation(static_cast<IFile*>(written)));
    check(animtest::describe(first) == animtest::describe(second));
    return 0;
}
