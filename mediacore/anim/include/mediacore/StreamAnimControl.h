// The animation control of the streamed player: its clip tracks are
// StreamNormTracks, which request the images of the coming window from a
// StreamAnimation and wait for them, and its sound tracks SoundTrackStreams,
// whose playing sound gives the control its clock. Belongs to the thread of
// the idle step.
#pragma once

#include <mediacore/AnimControl.h>
#include <mediacore/SoundTrackStream.h>
#include <mediacore/StreamNormTrack.h>

class StreamAnimControl : public AnimControl {
public:
    AnimTrack* newNormTrack() override { return new StreamNormTrack(this); }
    AnimTrack* newSoundTrack() override { return new SoundTrackStream(this); }
};
