/*
 * Sound track: each element pairs a start time with a sound, and its length is a cached copy of
 * the sound's own. Whoever loads a sound must call soundchanged and then updateElem, as the end
 * time rests on that length. In the file, an element is an SDTA chunk followed by the sound itself
 * in a FILE chunk.
 */
#include <mediacore/EditAnimTrackSound.h>

#include "AniChunks.h"
#include "TrackRecords.h"

#include <vaultfs/RMemFile.h>
#include <vaultfs/RiffFile.h>

#include <algorithm>
#include <limits>

using namespace anim_detail;

namespace {

bool writeElem(RiffFile& riff, SoundTrackElem& elem)
{
    // The nested file is made whole in memory first, so that its own chunk
    // writer never seeks inside the chunk being written here.
    PRBasic<RMemFile> file = new RMemFile;
    return riff.createChunk("SDTA") && riff.writeLong68k(elem.getStart()) && writeText(riff, elem.getName()) &&
           elem.getSound().saveSound(static_cast<IFile*>(file)) && riff.createChunk("FILE") &&
           file->writeToFile(&riff);
}

} // namespace

int32_t SoundTrackElem::getEnd() const
{
    // Summed in 64 bits and capped: start 2147483000 with length 1000 ends at 2147483647 instead
    // of wrapping to a negative time.
    return static_cast<int32_t>(
        std::min<int64_t>(int64_t{start} + length, std::numeric_limits<int32_t>::max()));
}

void SoundTrackElem::soundchanged()
{
    // A negative length counts as 0, so an element never ends before it starts.
    length = std::max(sound->getLength(), 0);
}

SoundTrackElem* EditAnimTrackSound::newElem()
{
    SoundTrackElem* elem = new SoundTrackElem;
    addElem(elem);
    return elem;
}

void EditAnimTrackSound::removeElem(SoundTrackElem* elem)
{
    if (elem)
        elem->unlink();
}

bool EditAnimTrackSound::loadRiff(RiffFile* riff)
{
    if (!riff || !readTrackHeader(riff))
        return false;
    const bool ok = anim_detail::readSoundEntries(*riff, [this](int32_t start, const MString& name, IFile* file) {
        SoundTrackElem* elem = newElem();
        elem->setStart(start);
        elem->setName(name);
        // Returning false marks the entry as failed; the length is taken over only from a sound
        // that did load.
        if (!elem->getSound().loadSound(file))
            return false;
        elem->soundchanged();
        return true;
    });
    if (!ok)
        return false;
    updateElem();
    return true;
}

bool EditAnimTrackSound::writeRiff(RiffFile* riff)
{
    // Two nested lists are open here, TRKS and TRKD, hence two goUp calls.
    return riff && riff->createList("TRKS") && writeTrackHeader(riff) && riff->createList("TRKD") &&
           forEachInSaveOrder([&](EditTrackElem& e) { return writeElem(*riff, static_cast<SoundTrackElem&>(e)); }) &&
           riff->goUp() && riff->goUp();
}
