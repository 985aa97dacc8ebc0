// The track chunks of the anim control file that the editor's tracks and
// the streamed player's tracks read alike: "TRKH", the clip records of a
// "TRKN" list's "TRKD" chunk and the sound entries of a "TRKS" list's
// "TRKD" list. Every read stays inside its chunk; counts are bounded by the
// bytes left before anything is read.
#pragma once

#include <mediacore/ClipElementFrame.h>

#include <corelib/MString.h>

#include <cstdint>
#include <functional>

class IFile;
class RiffFile;

namespace anim_detail {

struct ClipElementRecord {
    ClipElementTiming timing;
    MString path;
    MString startState;
    MString text;
    MString endState;
};

// Standing inside the track's list: "TRKH" with version 1, and its name.
bool readTrackHeader(RiffFile& riff, MString& name);
// Standing inside a "TRKN" list: each record of its "TRKD" chunk in turn.
bool readClipRecords(RiffFile& riff, const std::function<void(const ClipElementRecord&)>& take);
// Standing inside a "TRKS" list: each "SDTA" entry of its "TRKD" list with
// the "FILE" chunk after it, handed over as a file of its own; false when
// `take` answers false. Leaves the reader back in the "TRKS" list.
bool readSoundEntries(RiffFile& riff, const std::function<bool(int32_t start, const MString& name, IFile* file)>& take);

} // namespace anim_detail
