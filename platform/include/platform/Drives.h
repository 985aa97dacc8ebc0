// The drive table: which Windows drive letters exist, the Linux folder each
// stands for and its Windows drive type.
//
// C: is the user's home folder unless configured otherwise. Further drives
// come from the registry store (HKEY_LOCAL_MACHINE first, then
// HKEY_CURRENT_USER, whose entries override those of the same letter) under
// the key "Software\kulisse\Drives": one REG_SZ value per drive, named by the
// drive letter ("D"), holding the type, '|' and the folder's absolute Linux
// path, for example "cdrom|/opt/game/data". The types are "fixed",
// "removable", "cdrom" and "remote" (in any letter case). Values of another
// form are ignored. As every REG_SZ value, the folder is Windows-1252 text in
// the store (UTF-8 in the hive files), converted to UTF-8 for Linux.
// The host may add drives at run time with addDrive.
//
// The table is read on first use; every call is thread-safe.
#pragma once

#include <platform/WinTypes.h>

#include <string_view>

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;

// Writes the roots of all drives ("C:\", "D:\", each followed by a NUL, the
// list closed by one more NUL) and answers the number of characters written
// without the closing NUL. When `bufferLength` is too small nothing is
// written and the answer is the buffer size needed.
DWORD GetLogicalDriveStrings(DWORD bufferLength, LPSTR buffer);

// The type of the drive whose root is given ("D:\", "D:" or "D:/"; nullptr
// means the drive of the current directory), DRIVE_NO_ROOT_DIR for a drive
// that does not exist or a root of another form.
UINT GetDriveType(LPCSTR rootPathName);

namespace platform {

// Adds drive `letter` (either case) for the Linux folder `folder` (an
// absolute path; it need not exist yet, as with a drive without a medium),
// or replaces the drive of that letter. False for a letter outside A-Z, a
// relative folder or a type other than DRIVE_REMOVABLE, DRIVE_FIXED,
// DRIVE_REMOTE and DRIVE_CDROM.
bool addDrive(char letter, std::string_view folder, UINT type);

// Reads the drive table anew from the registry store; drives added with
// addDrive are dropped.
void reloadDrives();

} // namespace platform
