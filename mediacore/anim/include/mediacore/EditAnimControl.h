// The editor's animation control: its tracks are edit tracks (clip tracks
// EditAnimTrackNorm, sound tracks EditAnimTrackSound). It reads the control
// file in the current form "ANC2" and the old form "ANCT", and writes the
// current form. A save by name goes through RSaveFile, so a failed save
// keeps the old file. The old form names its sound by a path relative to
// the control file's folder; a name with a drive, a leading separator or a
// ".." part counts as a sound that cannot be loaded. Belongs to the thread
// of the idle step.
#pragma once

#include <mediacore/AnimControl.h>

#include <corelib/IFile.h>
#include <corelib/MCString.h>

class RiffFile;

class EditAnimControl : public AnimControl {
public:
    using AnimControl::loadAnimControl;

    AnimTrack* newNormTrack() override;
    AnimTrack* newSoundTrack() override;

    // "ANC2" (read without the sound flag) or "ANCT" from the file of that name.
    bool loadAnimControl(MCString const& path);
    // The chunks of an "ANCT" form, the reader standing inside it; `path` is
    // the file's own name, whose folder holds the sound.
    bool loadOldFormat(RiffFile* riff, MCString const& path);

    bool saveAnimControl(MCString const& path);
    // An "ANC2" file from the file's position on; the file stays open.
    bool saveAnimControl(IFile* file);
    // The header, then every track in list order; false also for a track
    // that is no edit track.
    bool writeRiff(RiffFile* riff);

private:
    bool writeHeader(RiffFile* riff);
};
