// The two choosers behind CFileDialog::DoModal.
#pragma once

#include <platform/FileDialog.h>

namespace platform::detail {

bool externalChooserWanted();
FileDialogAnswer askExternalChooser(const FileDialogRequest& request);
FileDialogAnswer askScriptedChooser();
// Kept for takeFileDialogRequests, whichever chooser answers.
void recordFileDialogRequest(const FileDialogRequest& request);

} // namespace platform::detail
