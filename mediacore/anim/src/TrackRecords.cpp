/*
 * Pulls track data out of a chunk reader that the caller has already placed in the right list.
 * Clips and sounds go one at a time to a callback instead of being collected, and a failed read or
 * an unfit count ends the call with false.
 */
#include "TrackRecords.h"

#include "AniChunks.h"

#include <mediacore/EditAnimTrackNorm.h>

#include <vaultfs/RiffFile.h>

namespace anim_detail {

bool readTrackHeader(RiffFile& riff, MString& name)
{
    uint16_t version = 0;
    if (!riff.goHead(MCString("TRKH")) || !readU16(riff, version))
        return false;
    if (version != 1) {
        EMSG("unsupported TRKH version %d", version);
        return false;
    }
    name = MCString("");
    return readText(riff, name);
}

bool readClipRecords(RiffFile& riff, const std::function<void(const ClipElementRecord&)>& take)
{
    int32_t count = 0;
    if (!riff.goHead(MCString("TRKD")) || !readS32(riff, count))
        return false;
    // Dividing the bytes left, rather than multiplying the count, cannot overflow.
    if (count < 0 || count > bytesLeft(riff) / EditAnimTrackNorm::kMinRecordBytes)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        ClipElementRecord r;
        ClipElementTiming& t = r.timing;
        if (!readS32(riff, t.start) || !readS32(riff, t.end) || !readS32(riff, t.moveStart) ||
            !readS32(riff, t.moveEnd) || !readS32(riff, t.firstFrame) || !readS32(riff, t.lastFrame) ||
            !readText(riff, r.path) || !readText(riff, r.startState) || !readText(riff, r.text) ||
            !readText(riff, r.endState))
            return false;
        // Earlier records are already delivered when a later one fails, so false does not mean
        // that nothing was taken.
        take(r);
    }
    return true;
}

bool readSoundEntries(RiffFile& riff, const std::function<bool(int32_t start, const MString& name, IFile* file)>& take)
{
    if (!riff.goHead(MCString("TRKD")) || !riff.goDown())
        return false;
    // A list without any entry is valid and simply skips the loop.
    for (bool found = riff.goHead(MCString("SDTA")); found; found = riff.goNext(MCString("SDTA"))) {
        int32_t start = 0;
        MString name;
        if (!readS32(riff, start) || !readText(riff, name) || !riff.goNext(MCString("FILE")) ||
            !take(start, name, &riff))
            return false;
    }
    // Only a full run climbs out again; a false from above leaves the reader down in the list.
    return riff.goUp();
}

} // namespace anim_detail
