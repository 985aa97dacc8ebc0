// The two choosers behind CFileDialog::DoModal. Each answers a run of the
// dialog; nothing is an answer of cancel.
#pragma once

#include <platform/FileDialog.h>

#include <optional>

namespace platform::detail {

bool externalChooserWanted();
std::optional<FileDialogAnswer> askExternalChooser(const FileDialogRequest& request);
std::optional<FileDialogAnswer> askScriptedChooser();
// Kept for lastFileDialogRequest, whichever chooser answers.
void recordFileDialogRequest(const FileDialogRequest& request);

} // namespace platform::detail
