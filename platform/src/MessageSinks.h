// The sink in use without starting a window back-end: for the back-end that
// wraps it while it starts.
#pragma once

#include <platform/MessageBox.h>

namespace platform::detail {

MessageSink& currentMessageSink();

} // namespace platform::detail
