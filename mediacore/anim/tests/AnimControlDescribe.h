// A text of everything an editor's anim control file carries (offset,
// header texts, tracks, clip elements, sound elements with a checksum of
// their sound), so that two controls compare in one expectation. Shared by
// the file tests and the fuzz target's check.
#pragma once

#include <mediacore/EditAnimControl.h>
#include <mediacore/EditAnimTrackNorm.h>
#include <mediacore/EditAnimTrackSound.h>

#include <cstdint>
#include <string>
#include <vector>

namespace animtest {

// 32-bit FNV-1a with the byte count in front. The unsigned product wraps by definition, so long
// input is fine, and empty input gives "0:2166136261".
inline std::string checksum(const std::vector<uint8_t>& bytes)
{
    uint32_t h = 2166136261u;
    for (const uint8_t b : bytes)
        h = (h ^ b) * 16777619u;
    return std::to_string(bytes.size()) + ":" + std::to_string(h);
}

// The quotes keep empty texts and texts with spaces apart in the output: an empty path shows as
// ''.
inline void describeClip(std::string& out, const NormTrackElem& e)
{
    const ClipElementTiming& t = e.getTiming();
    out += "  clip " + std::to_string(t.start) + " " + std::to_string(t.end) + " " + std::to_string(t.moveStart) +
           " " + std::to_string(t.moveEnd) + " " + std::to_string(t.firstFrame) + " " +
           std::to_string(t.lastFrame) + " '" + e.getPath().getStr() + "' '" + e.getStartState().getStr() + "' '" +
           e.getText().getStr() + "' '" + e.getEndState().getStr() + "'" + (e.isSelected() ? " selected" : "") +
           "\n";
}

// Format and data get separate checksums, so a failed comparison shows which of the two differs
// without printing the sound.
inline void describeSound(std::string& out, SoundTrackElem& e)
{
    RSoundStatic& sound = e.getSound();
    out += "  sound " + std::to_string(e.getStart()) + " " + std::to_string(e.getLength()) + " '" +
           e.getName().getStr() + "' format " + checksum(sound.getFormat()) + " data " + checksum(sound.getData()) +
           (e.isSelected() ? " selected" : "") + "\n";
}

inline std::string describeControl(EditAnimControl& control)
{
    std::string out = "offset " + std::to_string(control.getOffset().x) + "," +
                      std::to_string(control.getOffset().y) + " '" + control.getHeaderText1().getStr() + "' '" +
                      control.getHeaderText2().getStr() + "'\n";
    RDListIterator<AnimTrack> tracks(&control.getTracks());
    for (AnimTrack* t = tracks.goFirst(); t; t = tracks.goNext()) {
        // The cast is unchecked: the control passed in must hold EditAnimTrack objects, as an
        // editor's control does.
        auto* track = static_cast<EditAnimTrack*>(t);
        // The class id alone decides how the elements are cast below. Whatever is not a clip track
        // is read as a sound track, so a third kind of track needs its own branch here.
        const bool clips = track->getCID() == EditAnimTrackNorm::kCID;
        out += std::string(clips ? "clips '" : "sounds '") + track->getName().getStr() + "' " +
               std::to_string(track->getMinTime()) + ".." + std::to_string(track->getMaxTime()) + " selected " +
               std::to_string(track->getSelectedCount()) + "\n";
        RDListIterator<EditTrackElem> elems(&track->getElems());
        // Elements are written in list order, so two controls with the same elements in a
        // different order do not compare equal.
        for (EditTrackElem* e = elems.goFirst(); e; e = elems.goNext()) {
            if (clips)
                describeClip(out, static_cast<NormTrackElem&>(*e));
            else
                describeSound(out, static_cast<SoundTrackElem&>(*e));
        }
    }
    return out;
}

} // namespace animtest
