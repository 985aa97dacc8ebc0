// The check a host runs before it creates the display: whether the machine
// and the installation can run the game (DirectX level, screen size, colour
// depth, a sound device, the installation's registry values and folders).
// Called on the thread that will own the main window; it keeps no state.
//
// A failing check ends the check with false; with `showMessages` its German
// text is shown in a message box on the main window (captioned `caption`).
// A block `{ SystemCheck = <key> : <text> }` in `blocks` replaces a built-in
// text, but only when the replacement's conversions match the built-in
// text's in number and kind (so a definition file cannot make the formatting
// read arguments that are not there); otherwise the built-in text is shown.
#pragma once

#include <corelib/MCString.h>
#include <corelib/MSPoint.h>
#include <corelib/MString.h>

#include <cstdint>

// True when every check passed. The checks, in order: the DirectX level
// (getDXVersion against (dxMajor << 8) | dxMinor), the screen size (at
// least minScreen), the colour depth (at least colourBits), the sound
// device (with checkSound), the registry key `regKey` under
// HKEY_LOCAL_MACHINE and its values "InstallPath", "ProgramPath",
// "SavePath" (strings, required) and "DatabasePath", "DatafilesPath"
// (strings when present) (with checkRegistry), and the folders those
// values name, "Alias.dat" in the program folder and the "Local" folder for
// a path beginning with "LOCAL:" (with checkFolders; the folders come from
// the registry, so checkFolders reads and checks the registry values too).
bool checkSystem(bool showMessages, MCString const& caption, MCString const& regKey, MCString const& blocks,
                 int32_t dxMajor, int32_t dxMinor, MSPoint minScreen, int32_t colourBits, bool checkSound,
                 bool checkRegistry, bool checkFolders);

// The installed DirectX level as (major << 8) | minor: the platform's
// DirectDraw is opened and asked for its interfaces and a primary surface
// (levels 1.0 to 6.0), the libraries of the later levels are those the
// platform reports present (6.1 to 8.0). 0 when DirectDraw is absent.
int32_t getDXVersion();

// Whether `format` converts the same arguments as `builtIn`: the same
// argument types in the same order (a `*` width or precision takes an int,
// "%%" none). A conversion that is malformed, positional or writes (%n), a
// width or precision above 255 and more than 16 conversions never match, so
// a replacement can neither read missing arguments nor ask for a huge
// text. A replacement text is used only when this holds.
bool conversionsMatch(MCString const& format, MCString const& builtIn);
