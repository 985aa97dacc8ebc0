// What the system check asks of the machine beyond the desktop (whose size
// GetSystemMetrics and whose depth the screen DC answer, platform/Window.h
// and platform/Gdi.h): whether the DirectX libraries of the later levels
// are present and whether a sound device can be opened. No library is
// loaded: the libraries count as present when the video back-end started.
// On the headless back-end both answers are settable (default: present),
// so a test can make each check fail. Any thread may call these.
#pragma once

namespace platform {

// True unless the back-end is headless; there, the setting.
bool directXLibrariesPresent();

// Opens and closes a default playback device of the process's kind
// (platform/Audio.h): SDL's, on the SDL thread; the null device (always
// there, except as set headless); none with KULISSE_AUDIO=none (false).
bool soundDevicePresent();

struct HeadlessCapabilities {
    bool directXLibraries = true;
    bool soundDevice = true;
};
void setHeadlessCapabilities(const HeadlessCapabilities& capabilities);

} // namespace platform
