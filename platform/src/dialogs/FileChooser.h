// The two choosers behind CFileDialog::DoModal. Each answers a run of the
// dialog; nothing is an answer of cancel.
#pragma once

#include <platform/FileDialog.h>

#include <optional>
#include <string>

namespace platform::detail {

bool externalChooserWanted();
std::optional<FileDialogAnswer> askExternalChooser(const FileDialogRequest& request);
// What an external chooser wrote: one Linux path a line (more than one only
// for a multiple choice), each answered in Windows form; nothing when no
// path is given or one lies on no drive.
std::optional<FileDialogAnswer> chooserAnswer(const std::string& output, bool multiple);
std::optional<FileDialogAnswer> askScriptedChooser();
// Kept for lastFileDialogRequest, whichever chooser answers.
void recordFileDialogRequest(const FileDialogRequest& request);

} // namespace platform::detail
