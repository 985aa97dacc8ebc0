// Message boxes of the SDL back-end: each box is still handed to the sink
// that was in use before (the recording one), then shown by SDL on its
// thread; the button pressed is the answer.
#pragma once

#include <platform/MessageBox.h>

namespace platform::detail {

class SdlThread;

class SdlMessageSink final : public MessageSink {
public:
    SdlMessageSink(SdlThread& thread, MessageSink& recorder) : m_thread(thread), m_recorder(recorder) {}

    int show(const MessageBoxRecord& box) override;

private:
    SdlThread& m_thread;
    MessageSink& m_recorder;
};

} // namespace platform::detail
