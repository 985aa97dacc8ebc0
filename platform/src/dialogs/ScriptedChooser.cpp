#include "FileChooser.h"

#include "../WindowBackend.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <string_view>

namespace platform::detail {

namespace {

struct ChooserScript {
    std::mutex lock;
    std::deque<FileDialogAnswer> answers;
    FileDialogRequest lastRequest;
};

ChooserScript& chooserScript()
{
    static ChooserScript script;
    return script;
}

std::atomic<bool> externalRequested{false};

} // namespace

bool externalChooserWanted()
{
    return externalRequested.load() || std::string_view(windowBackend().name()) == "sdl";
}

void recordFileDialogRequest(const FileDialogRequest& request)
{
    ChooserScript& script = chooserScript();
    const std::lock_guard guard(script.lock);
    script.lastRequest = request;
}

std::optional<FileDialogAnswer> askScriptedChooser()
{
    ChooserScript& script = chooserScript();
    const std::lock_guard guard(script.lock);
    if (script.answers.empty())
        return std::nullopt;
    FileDialogAnswer answer = std::move(script.answers.front());
    script.answers.pop_front();
    return answer;
}

} // namespace platform::detail

namespace platform {

void pushFileDialogAnswer(FileDialogAnswer answer)
{
    detail::ChooserScript& script = detail::chooserScript();
    const std::lock_guard guard(script.lock);
    script.answers.push_back(std::move(answer));
}

void clearFileDialogAnswers()
{
    detail::ChooserScript& script = detail::chooserScript();
    const std::lock_guard guard(script.lock);
    script.answers.clear();
}

FileDialogRequest lastFileDialogRequest()
{
    detail::ChooserScript& script = detail::chooserScript();
    const std::lock_guard guard(script.lock);
    return script.lastRequest;
}

void useExternalFileChooser(bool external)
{
    detail::externalRequested = external;
}

} // namespace platform
