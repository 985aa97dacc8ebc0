#include <platform/MessageBox.h>
#include <platform/TextCodec.h>

#include "MessageSinks.h"
#include "WindowBackend.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

// The first button of the box is the answer nobody is there to change.
int defaultAnswer(UINT type)
{
    constexpr UINT kButtonMask = 0x000F;
    return (type & kButtonMask) == MB_YESNO ? IDYES : IDOK;
}

class HeadlessSink final : public MessageSink {
public:
    int show(const MessageBoxRecord& box) override
    {
        // The record keeps the engine's Windows-1252 bytes; the terminal gets UTF-8.
        std::fprintf(stderr, "[message box] %s: %s\n", cp1252ToUtf8(box.caption).c_str(),
                     cp1252ToUtf8(box.text).c_str());
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back(box);
        return defaultAnswer(box.type);
    }

    std::vector<MessageBoxRecord> records()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_records;
    }

    void clear()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_records.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<MessageBoxRecord> m_records;
};

class DiscardingSink final : public MessageSink {
public:
    int show(const MessageBoxRecord& box) override { return defaultAnswer(box.type); }
};

HeadlessSink& headlessSink()
{
    // Never destroyed, so a box shown while the process exits still has a sink.
    static HeadlessSink* sink = new HeadlessSink;
    return *sink;
}

std::mutex sinkMutex;
MessageSink* installedSink = nullptr;

} // namespace

void setMessageSink(MessageSink* sink)
{
    const std::lock_guard<std::mutex> lock(sinkMutex);
    installedSink = sink;
}

MessageSink& detail::currentMessageSink()
{
    const std::lock_guard<std::mutex> lock(sinkMutex);
    return installedSink != nullptr ? *installedSink : headlessSink();
}

MessageSink& messageSink()
{
    // A windowed back-end installs its own sink when it starts: start it, so
    // that a box shown before the first window is shown as well.
    detail::windowBackend();
    return detail::currentMessageSink();
}

std::vector<MessageBoxRecord> recordedMessageBoxes() { return headlessSink().records(); }
void clearRecordedMessageBoxes() { headlessSink().clear(); }

void discardMessageBoxes()
{
    static DiscardingSink* sink = new DiscardingSink;
    setMessageSink(sink);
}

void fatalExit(LPCSTR text)
{
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    // Static destructors are skipped on purpose: other threads may still be
    // running and using the objects they would destroy.
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace platform

int MessageBox(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    return platform::messageSink().show({text != nullptr ? text : "", caption != nullptr ? caption : "", type});
}

int AfxMessageBox(LPCSTR text, UINT type, UINT) { return MessageBox(nullptr, text, "", type); }
