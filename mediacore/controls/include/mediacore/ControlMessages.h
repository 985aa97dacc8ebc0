// Event ids the pointer, the tool bar and the buttons exchange with the
// layers under the pointer, beside the mouse ids of appshell/MyWinNotify.h.
#pragma once

#include <cstdint>

constexpr uint32_t kMsgMouseEnter = 0x01000001;  // MouseOverNotify
constexpr uint32_t kMsgMouseLeave = 0x01000002;  // MouseOverNotify
// May the layer be clicked: 0 or 1, or 2 or 3 for the pointer's second prefix.
constexpr uint32_t kMsgClickQuery = 0x02000001;
// Does the layer take drags: non-zero when it does.
constexpr uint32_t kMsgDragQuery = 0x02000002;
constexpr uint32_t kMsgToolTipQuestion = 0x07000003;  // ToolTipNotify
constexpr uint32_t kMsgToolTipShown = 0x40102203;
constexpr uint32_t kMsgToolTipHidden = 0x40102204;
