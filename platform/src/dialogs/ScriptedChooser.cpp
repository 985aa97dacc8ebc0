#include "FileChooser.h"

#include "../WindowBackend.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <string_view>
#include <utility>

namespace platform::detail {

namespace {

std::mutex scriptMutex;
std::deque<FileDialogAnswer> script;
std::vector<FileDialogRequest> requests;
std::atomic<bool> externalRequested{false};

} // namespace

bool externalChooserWanted()
{
    return externalRequested.load() || std::string_view(windowBackend().name()) == "sdl";
}

void recordFileDialogRequest(const FileDialogRequest& request)
{
    const std::lock_guard lock(scriptMutex);
    requests.push_back(request);
}

FileDialogAnswer askScriptedChooser()
{
    const std::lock_guard lock(scriptMutex);
    if (script.empty())
        return FileDialogAnswer{};
    FileDialogAnswer answer = std::move(script.front());
    script.pop_front();
    return answer;
}

} // namespace platform::detail

namespace platform {

void scriptFileDialog(std::vector<FileDialogAnswer> answers)
{
    const std::lock_guard lock(detail::scriptMutex);
    for (auto& answer : answers)
        detail::script.push_back(std::move(answer));
}

std::vector<FileDialogRequest> takeFileDialogRequests()
{
    const std::lock_guard lock(detail::scriptMutex);
    return std::exchange(detail::requests, {});
}

void useExternalFileChooser(bool external)
{
    detail::externalRequested = external;
}

} // namespace platform
