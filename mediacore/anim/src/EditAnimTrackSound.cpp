#include <mediacore/EditAnimTrackSound.h>

#include "AniChunks.h"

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
    return static_cast<int32_t>(
        std::min<int64_t>(int64_t{start} + length, std::numeric_limits<int32_t>::max()));
}

void SoundTrackElem::soundchanged()
{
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
    if (!riff || !readTrackHeader(riff) || !riff->goHead(MCString("TRKD")) || !riff->goDown())
        return false;
    for (bool found = riff->goHead(MCString("SDTA")); found; found = riff->goNext(MCString("SDTA"))) {
        SoundTrackElem* elem = newElem();
        int32_t start = 0;
        MString name;
        if (!readS32(*riff, start) || !readText(*riff, name))
            return false;
        elem->setStart(start);
        elem->setName(name);
        if (!riff->goNext(MCString("FILE")) || !elem->getSound().loadSound(static_cast<IFile*>(riff)))
            return false;
        elem->soundchanged();
    }
    if (!riff->goUp())
        return false;
    updateElem();
    return true;
}

bool EditAnimTrackSound::writeRiff(RiffFile* riff)
{
    return riff && riff->createList("TRKS") && writeTrackHeader(riff) && riff->createList("TRKD") &&
           forEachInSaveOrder([&](EditTrackElem& e) { return writeElem(*riff, static_cast<SoundTrackElem&>(e)); }) &&
           riff->goUp() && riff->goUp();
}
