/*
 * Decides whether dialogs ask an external program or the script, and holds the script for file
 * dialogs. Tests push answers and read back the last request through the platform functions, which
 * share one queue with the detail functions used by the dialog.
 */
#include "FileChooser.h"
#include "ScriptedAnswers.h"

#include "../WindowBackend.h"

#include <atomic>
#include <string_view>

namespace platform::detail {

namespace {

ScriptedAnswers<FileDialogAnswer, FileDialogRequest>& chooserScript()
{
    static ScriptedAnswers<FileDialogAnswer, FileDialogRequest> script;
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
    chooserScript().record(request);
}

std::optional<FileDialogAnswer> askScriptedChooser()
{
    return chooserScript().take();
}

} // namespace platform::detail

namespace platform {

void pushFileDialogAnswer(FileDialogAnswer answer)
{
    detail::chooserScript().push(std::move(answer));
}

void clearFileDialogAnswers()
{
    detail::chooserScript().clear();
}

FileDialogRequest lastFileDialogRequest()
{
    return detail::chooserScript().lastRequest();
}

// Passing false does not force scripted answers: the "sdl" backend still selects the external
// program. CPrintDialog::DoModal follows this switch as well.
void useExternalFileChooser(bool external)
{
    detail::externalRequested = external;
}

} // namespace platform
