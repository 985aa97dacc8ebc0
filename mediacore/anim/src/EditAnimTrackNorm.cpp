/*
 * Clip track: during a build, each element whose timing yields a frame at the current position
 * adds that frame of its animation. Loading turns each clip record into an element and refreshes
 * the time range at the end. Saving writes the same values back, with the elements in the base
 * class's save order.
 */
#include <mediacore/EditAnimTrackNorm.h>

#include "AniChunks.h"
#include "TrackRecords.h"

#include <mediacore/Animation.h>

#include <vaultfs/RiffFile.h>

using namespace anim_detail;

namespace {

// The order of the fields is the file layout. The chain stops at the first failed write, so
// nothing is written after a gap.
bool writeRecord(RiffFile& riff, const NormTrackElem& elem)
{
    const ClipElementTiming& t = elem.getTiming();
    return riff.writeLong68k(t.start) && riff.writeLong68k(t.end) && riff.writeLong68k(t.moveStart) &&
           riff.writeLong68k(t.moveEnd) && riff.writeLong68k(t.firstFrame) && riff.writeLong68k(t.lastFrame) &&
           writeText(riff, elem.getPath()) && writeText(riff, elem.getStartState()) &&
           writeText(riff, elem.getText()) && writeText(riff, elem.getEndState());
}

} // namespace

NormTrackElem* EditAnimTrackNorm::newElem()
{
    NormTrackElem* elem = new NormTrackElem;
    addElem(elem);
    return elem;
}

void EditAnimTrackNorm::doBuild(Animation* animation)
{
    if (!animation)
        return;
    const int32_t pos = getPos();
    RDListIterator<EditTrackElem> it(&getElems());
    for (EditTrackElem* e = it.goFirst(); e; e = it.goNext()) {
        // The cast relies on the list holding nothing but NormTrackElem, the type newElem puts in.
        const auto& elem = static_cast<const NormTrackElem&>(*e);
        int32_t frame = 0;
        if (clipElementFrame(elem.getTiming(), pos, frame))
            animation->addBuild(
                animation->findAnim(elem.getPath(), elem.getStartState(), elem.getText(), elem.getEndState()),
                frame);
    }
}

bool EditAnimTrackNorm::loadRiff(RiffFile* riff)
{
    if (!riff || !readTrackHeader(riff))
        return false;
    const bool ok = anim_detail::readClipRecords(*riff, [this](const anim_detail::ClipElementRecord& r) {
        NormTrackElem* elem = newElem();
        elem->setTiming(r.timing);
        elem->setPath(r.path);
        elem->setStartState(r.startState);
        elem->setText(r.text);
        elem->setEndState(r.endState);
    });
    if (!ok)
        return false;
    // Once after all records, as the range is computed from the whole list and newElem does not
    // update it.
    updateElem();
    return true;
}

bool EditAnimTrackNorm::writeRiff(RiffFile* riff)
{
    // The count is written ahead of the records and must match them; it does because
    // forEachInSaveOrder visits each element exactly once. One list is opened, so one goUp closes
    // it.
    return riff && riff->createList("TRKN") && writeTrackHeader(riff) && riff->createChunk("TRKD") &&
           riff->writeLong68k(getAnzElem()) &&
           forEachInSaveOrder([&](EditTrackElem& e) { return writeRecord(*riff, static_cast<NormTrackElem&>(e)); }) &&
           riff->goUp();
}
