/*
 * Common part of the edit tracks: a linked list of elements, with a time range and selection count
 * derived from it. Adding an element does not touch the derived values, so updateElem has to run
 * after a batch of changes. Derived tracks write their own chunks around the shared header.
 */
#include <mediacore/EditAnimTrack.h>

#include "AniChunks.h"
#include "TrackRecords.h"

#include <vaultfs/RiffFile.h>

#include <algorithm>

using namespace anim_detail;

void EditAnimTrack::addElem(EditTrackElem* elem)
{
    RDListIterator<EditTrackElem>(&elemList).addTail(elem);
}

int32_t EditAnimTrack::getAnzElem()
{
    int32_t count = 0;
    RDListIterator<EditTrackElem> it(&elemList);
    for (EditTrackElem* e = it.goFirst(); e; e = it.goNext())
        ++count;
    return count;
}

void EditAnimTrack::updateElem()
{
    // An empty list gives the range 0 to 0. Otherwise the first element seeds it, so a track
    // starting at 500 does not report 0.
    minTime = 0;
    maxTime = 0;
    selectedCount = 0;
    bool first = true;
    RDListIterator<EditTrackElem> it(&elemList);
    for (EditTrackElem* e = it.goFirst(); e; e = it.goNext()) {
        minTime = first ? e->getStart() : std::min(minTime, e->getStart());
        maxTime = first ? e->getEnd() : std::max(maxTime, e->getEnd());
        first = false;
        if (e->isSelected())
            ++selectedCount;
    }
}

bool EditAnimTrack::forEachInSaveOrder(const std::function<bool(EditTrackElem&)>& write)
{
    // Unselected elements go first, then selected ones, each group in list order: A, B (selected),
    // C is written A, C, B.
    for (const bool selected : {false, true}) {
        RDListIterator<EditTrackElem> it(&elemList);
        for (EditTrackElem* e = it.goFirst(); e; e = it.goNext())
            if (e->isSelected() == selected && !write(*e))
                return false;
    }
    return true;
}

bool EditAnimTrack::readTrackHeader(RiffFile* riff)
{
    return anim_detail::readTrackHeader(*riff, name);
}

bool EditAnimTrack::writeTrackHeader(RiffFile* riff)
{
    return riff->createChunk("TRKH") && riff->writeWord68k(uint16_t{1}) && writeText(*riff, name);
}
