#include <mediacore/EditAnimTrackNorm.h>

#include "AniChunks.h"

#include <mediacore/Animation.h>

#include <vaultfs/RiffFile.h>

using namespace anim_detail;

namespace {

bool readRecord(RiffFile& riff, NormTrackElem& elem)
{
    ClipElementTiming t;
    MString path;
    MString startState;
    MString text;
    MString endState;
    const bool ok = readS32(riff, t.start) && readS32(riff, t.end) && readS32(riff, t.moveStart) &&
                    readS32(riff, t.moveEnd) && readS32(riff, t.firstFrame) && readS32(riff, t.lastFrame) &&
                    readText(riff, path) && readText(riff, startState) && readText(riff, text) &&
                    readText(riff, endState);
    if (!ok)
        return false;
    elem.setTiming(t);
    elem.setPath(path);
    elem.setStartState(startState);
    elem.setText(text);
    elem.setEndState(endState);
    return true;
}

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
    int32_t count = 0;
    if (!riff || !readTrackHeader(riff) || !riff->goHead(MCString("TRKD")) || !readS32(*riff, count))
        return false;
    if (count < 0 || count > bytesLeft(*riff) / kMinRecordBytes)
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (!readRecord(*riff, *newElem()))
            return false;
    updateElem();
    return true;
}

bool EditAnimTrackNorm::writeRiff(RiffFile* riff)
{
    return riff && riff->createList("TRKN") && writeTrackHeader(riff) && riff->createChunk("TRKD") &&
           riff->writeLong68k(getAnzElem()) &&
           forEachInSaveOrder([&](EditTrackElem& e) { return writeRecord(*riff, static_cast<NormTrackElem&>(e)); }) &&
           riff->goUp();
}
