// A view of an owned text made inline, for the comparisons of the clip
// look-ups, which run on every state change.
#pragma once

#include <corelib/MCString.h>
#include <corelib/MString.h>

namespace anim_detail {

inline MCString viewOf(const MString& text)
{
    return MCString(text.getStr(), text.strLen());
}

} // namespace anim_detail
