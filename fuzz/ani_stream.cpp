// Feeds arbitrary bytes to the streamed animation's reader with inline
// fetches. A refused file answers false, sends no event and opens no fetch;
// an accepted one gets a request pass over every cell of every clip, its
// images are taken, and clearing closes every fetch that was opened.

#include <mediacore/FetchScheduler.h>
#include <mediacore/StreamAnimation.h>

#include "support/AnimationEvents.h"

#include <platform/MessageBox.h>
#include <vaultfs/RMemFile.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

using animfuzz::Events;

namespace {

void requestFolder(StreamAnimation& animation, AnimListList* folder)
{
    RDListIterator<AnimListElem> cursor(folder->getAnimList());
    for (AnimListElem* e = cursor.goFirst(); e; e = cursor.goNext()) {
        if (e->getCID() == AnimListList::kCID) {
            requestFolder(animation, static_cast<AnimListList*>(e));
            continue;
        }
        if (e->getCID() != AnimListAnim::kCID)
            continue;
        RDListIterator<AnimObjectFrames> tables(static_cast<AnimListAnim*>(e)->getObjectFrames());
        for (AnimObjectFrames* t = tables.goFirst(); t; t = tables.goNext())
            for (int32_t f = 0; t->getAnzChannels() > 0 && f < t->getAnzFrames(); ++f)
                for (int32_t c = 0; c < t->getAnzChannels(); ++c)
                    animation.requestImage(static_cast<int32_t>(t->getFrame(f, c)->getImageno()), f,
                                           std::numeric_limits<int32_t>::max());
    }
}

size_t countOf(FetchRecord::Kind kind)
{
    size_t n = 0;
    for (const FetchRecord& r : globalFetchScheduler->getRecords())
        n += r.kind == kind;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setenv("KULISSE_AUDIO", "null", 1);
    platform::discardMessageBoxes();
    if (size > (1u << 20))
        return 0;
    globalFetchScheduler->setMode(FetchScheduler::Mode::kInline);
    globalFetchScheduler->setRecording(true);
    globalFetchScheduler->clearRecords();
    PRBasic<RMemFile> file = new RMemFile;
    file->setExternalMemory(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    StRBasic<StreamAnimation> animation;
    Events events(animation);
    if (!animation.loadAnimation(static_cast<IFile*>(file))) {
        check(events.count == 0 && globalFetchScheduler->getRecords().empty());
        return 0;
    }
    check(events.count == 1);
    animation.startRequest(true);
    requestFolder(animation, animation.getRootList());
    animation.endRequest();
    animation.takeImages();
    animation.checkBaseState();
    animation.clearAll();
    check(countOf(FetchRecord::kOpen) == countOf(FetchRecord::kClose));
    return 0;
}
