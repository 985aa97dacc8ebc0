// The part of the animation file that every animation kind reads alike:
// "AHDR", "AOBJ" and the root "ALST", with the hostile-input bounds of the
// memory animation's reader. The images are each kind's own.
#pragma once

#include <cstdint>

class Animation;
class RiffFile;

namespace anim_detail {

// Inside an entered "ANI2" form; the header's global version (1 or 2).
bool readStructure(Animation& animation, RiffFile& riff, int32_t& globalVersion);

} // namespace anim_detail
