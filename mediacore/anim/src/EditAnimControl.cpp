/*
 * Loads and saves an animation control as a chunk file whose tracks are of the editing kind.
 * Loading accepts the forms ANC2 and ANCT, while saving writes ANC2: a header, then the tracks in
 * list order. The track factories matter for saving, as writeRiff fails on a track that is not an
 * EditAnimTrack.
 */
#include <mediacore/EditAnimControl.h>

#include "AniChunks.h"

#include <mediacore/EditAnimTrackNorm.h>
#include <mediacore/EditAnimTrackSound.h>

#include <vaultfs/RSaveFile.h>
#include <vaultfs/RiffFile.h>

#include <cstring>

using namespace anim_detail;

AnimTrack* EditAnimControl::newNormTrack()
{
    return new EditAnimTrackNorm(this);
}

AnimTrack* EditAnimControl::newSoundTrack()
{
    return new EditAnimTrackSound(this);
}

bool EditAnimControl::loadAnimControl(MCString const& path)
{
    PRBasic<IFile> file = openControlFile(path);
    return loadChunkFile(file, [&](RiffFile& riff, const char* form) {
        if (std::strcmp(form, "ANC2") == 0)
            return loadRiff(&riff, false);
        return std::strcmp(form, "ANCT") == 0 && loadOldFormat(&riff, path);
    });
}

bool EditAnimControl::saveAnimControl(MCString const& path)
{
    PRBasic<RSaveFile> save = new RSaveFile;
    // commit is reached only when opening and writing have both succeeded.
    return save->open(path) && saveAnimControl(static_cast<IFile*>(save)) && save->commit();
}

bool EditAnimControl::saveAnimControl(IFile* file)
{
    if (!file)
        return false;
    StRBasic<RiffFile> riff;
    if (!riff.createRiff(file, "ANC2"))
        return false;
    const bool written = writeRiff(&riff);
    // close comes first in the condition so that it runs even after a failed write.
    return riff.close() && written;
}

bool EditAnimControl::writeRiff(RiffFile* riff)
{
    if (!riff || !writeHeader(riff))
        return false;
    RDListIterator<AnimTrack> it(&getTracks());
    for (AnimTrack* track = it.goFirst(); track; track = it.goNext()) {
        auto* editTrack = dynamic_cast<EditAnimTrack*>(track);
        if (!editTrack || !editTrack->writeRiff(riff))
            return false;
    }
    return true;
}

bool EditAnimControl::writeHeader(RiffFile* riff)
{
    // The order of the writes is the layout of the chunk, and the first failure stops the rest.
    return riff->createChunk("ANCH") && riff->writeWord68k(uint16_t{2}) && riff->writeLong68k(offset.x) &&
           riff->writeLong68k(offset.y) && writeText(*riff, headerText1) && writeText(*riff, headerText2);
}
