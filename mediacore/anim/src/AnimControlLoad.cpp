/*
 * Loads a control file into the track list. Each load goes through loadChunkFile(), which resets
 * the control, opens the form and lets a callback read it; loadRiff() then reads the header and
 * one track per known list chunk. A failed load leaves loaded false, so timeStep() builds nothing
 * from it.
 */
#include <mediacore/AnimControl.h>

#include "AniChunks.h"

#include <vaultfs/FileManager.h>
#include <vaultfs/RiffFile.h>

#include <cstring>

using namespace anim_detail;

namespace {

bool isId(RiffFile& riff, const char* id)
{
    return std::strcmp(riff.getChunkName().getStr(), id) == 0;
}

} // namespace

PRBasic<IFile> AnimControl::openControlFile(MCString const& path)
{
    PRBasic<IFile> file = globalFileManagement ? globalFileManagement->openFile(path) : nullptr;
    // Only logged here; the null file makes loadChunkFile() return false after its reset.
    if (!file)
        DMSG("File <%s> not opened\n", MString(path).getStr());
    return file;
}

bool AnimControl::loadAnimControl(MCString const& path, bool sound)
{
    PRBasic<IFile> file = openControlFile(path);
    return loadAnimControl(static_cast<IFile*>(file), sound);
}

bool AnimControl::loadAnimControl(IFile* file, bool sound)
{
    return loadChunkFile(file, [&](RiffFile& riff, const char* form) {
        return std::strcmp(form, "ANC2") == 0 && loadRiff(&riff, sound);
    });
}

bool AnimControl::loadChunkFile(IFile* file, const std::function<bool(RiffFile&, const char*)>& readForm)
{
    resetForLoad();
    if (!file)
        return false;
    // Held by reference count: the sounds of the file read their chunks
    // through chunk files of their own that borrow this one.
    StRBasic<RiffFile> riff;
    if (!riff.readRiff(file))
        return false;
    const MString form = riff.getChunkName();
    const bool ok = riff.goDown() && readForm(riff, form.getStr());
    riff.close();
    if (!ok)
        return false;
    loaded = true;
    // Makes setPos(0) differ from the last request, so data is requested for the new tracks at
    // once.
    requestedFrom = -1;
    setPos(0);
    requestCompleteDraw();
    return true;
}

bool AnimControl::readHeader(RiffFile* riff)
{
    uint16_t version = 0;
    if (!riff->goHead(MCString("ANCH")) || !readU16(*riff, version))
        return false;
    if (version < 1 || version > 2) {
        EMSG("unsupported ANCH version %d", version);
        return false;
    }
    int32_t x = 0;
    int32_t y = 0;
    if (!readS32(*riff, x) || !readS32(*riff, y))
        return false;
    offset = MSPoint(x, y);
    headerText1 = MCString("");
    if (!readText(*riff, headerText1))
        return false;
    // Version 1 ends after the first text.
    if (version < 2)
        return true;
    headerText2 = MCString("");
    return readText(*riff, headerText2);
}

bool AnimControl::loadRiff(RiffFile* riff, bool sound)
{
    soundFlag = sound;
    if (!readHeader(riff))
        return false;
    // A file with a header and no further chunks is valid and gives no tracks.
    if (!riff->goHead())
        return true;
    do {
        const bool norm = isId(*riff, "TRKN");
        // In a do-while loop, continue jumps to the condition, so goNext() still runs and unknown
        // chunks are skipped.
        if (!riff->isChunkList() || (!norm && !isId(*riff, "TRKS")))
            continue;
        PRBasic<AnimTrack> track = norm ? newNormTrack() : newSoundTrack();
        // goUp() returns to the track's own chunk, from which goNext() finds the next track. The
        // track is added only after it is read completely.
        if (!track || !riff->goDown() || !track->loadRiff(riff) || !riff->goUp())
            return false;
        addTrack(track);
    } while (riff->goNext());
    return true;
}
