// Win32-shaped files, folders and searches over POSIX, named by Windows paths
// (platform/WinPath.h).
//
// Open files are kernel objects closed with CloseHandle; a handle belongs to
// one thread at a time. Share modes hold within the process (a table of the
// open files, checked by the Windows rule) and across processes
// (open-file-description locks: shared when the share mode lets others read,
// exclusive otherwise; a read-only handle can hold only a shared lock and a
// write-only one only an exclusive lock). The two lock kinds approximate the
// Windows rule; where they are stricter (two write-only handles that share
// writing), they are so within the process too. CREATE_ALWAYS empties a file
// only once its share check has passed, so it never empties a file that
// another holder keeps open.
//
// Attributes come from Linux: read-only when no write permission bit is set,
// hidden for a name beginning with '.', a folder only when the entry itself
// is one (a symbolic link is never reported as a folder, so a recursive
// removal deletes the link and never what it points to), FILE_ATTRIBUTE_NORMAL
// when none of these applies. Linux has no archive, system, temporary or
// compressed bits; those attributes are never set.
#pragma once

#include <platform/Handle.h>
#include <platform/WinTypes.h>

#include <cstdint>
#include <ctime>

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;

constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD FILE_SHARE_WRITE = 0x00000002;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;
constexpr DWORD FILE_ATTRIBUTE_COMPRESSED = 0x00000800;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

// Further error numbers of the file calls.
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_DIRECTORY = 267;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Asynchronous transfers are not supported; the calls take nullptr.
struct OVERLAPPED;

// 100-nanosecond intervals since 1 January 1601 (UTC).
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;    // Linux keeps no creation time: the last write time
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];   // Windows-1252
    CHAR cAlternateFileName[14];
};
using WIN32_FIND_DATAA = WIN32_FIND_DATA;
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;

// Opens or creates a regular file. Answers INVALID_HANDLE_VALUE on failure:
// ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_FILE_EXISTS (CREATE_NEW),
// ERROR_SHARING_VIOLATION, ERROR_ACCESS_DENIED (also for a folder or a
// device), ERROR_INVALID_NAME (the last component is not a single name).
// After CREATE_ALWAYS or OPEN_ALWAYS found an existing file the last error is
// ERROR_ALREADY_EXISTS, else ERROR_SUCCESS. Flags, attributes and the
// template are ignored.
HANDLE CreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                  DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
inline HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                          DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile)
{
    return CreateFile(fileName, desiredAccess, shareMode, security, creationDisposition, flagsAndAttributes,
                      templateFile);
}

// Moves the file position and answers its low 32 bits. Without
// `distanceToMoveHigh` the distance is a signed 32-bit value and a position
// beyond 32 bits fails (ERROR_INVALID_PARAMETER); with it, both form a signed
// 64-bit distance and the high half of the new position is stored there.
// Failure: INVALID_SET_FILE_POINTER (ERROR_NEGATIVE_SEEK before the start).
// Success sets ERROR_SUCCESS, so a position of 0xFFFFFFFF can be told apart.
DWORD SetFilePointer(HANDLE file, LONG distanceToMove, LONG* distanceToMoveHigh, DWORD moveMethod);

// Transfers up to `count` bytes; a read at the end of the file succeeds with
// fewer (or no) bytes. ERROR_ACCESS_DENIED without the matching access.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, DWORD* transferred, OVERLAPPED* overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, DWORD* transferred, OVERLAPPED* overlapped);

// Writes the file to the disk (fsync); needs write access.
BOOL FlushFileBuffers(HANDLE file);

// The low 32 bits of the length; the high ones go to `fileSizeHigh` when given.
DWORD GetFileSize(HANDLE file, DWORD* fileSizeHigh);

DWORD GetFileAttributes(LPCSTR fileName);

// Searches the folder of `fileName` for entries whose names match its last
// component, where '*' stands for any run of characters and '?' for any one
// character, without regard to case; "*.*" (any pattern ending in ".*")
// also matches names without an extension. Entries come in byte order of
// their names, "." and ".." first (except in a drive's root, as on Windows).
// Names that have no Windows-1252 form, or do not fit cFileName, are left
// out. A last component without wildcards finds that one entry.
// FindNextFile fails with ERROR_NO_MORE_FILES after the last entry.
HANDLE FindFirstFile(LPCSTR fileName, LPWIN32_FIND_DATA findData);
BOOL FindNextFile(HANDLE findFile, LPWIN32_FIND_DATA findData);
BOOL FindClose(HANDLE findFile);

// Fails with ERROR_ALREADY_EXISTS when an entry of that name exists (in any
// letter case), ERROR_PATH_NOT_FOUND when the parent folder is missing.
BOOL CreateDirectory(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);
// Removes an empty folder (ERROR_DIR_NOT_EMPTY otherwise); never a drive's root.
BOOL RemoveDirectory(LPCSTR pathName);
// Deletes a file; ERROR_ACCESS_DENIED for a folder or a read-only file.
BOOL DeleteFile(LPCSTR fileName);
// Renames or moves a file or folder; fails with ERROR_ALREADY_EXISTS when the
// new name is taken by another entry. A change of letter case alone works.
BOOL MoveFile(LPCSTR existingFileName, LPCSTR newFileName);

namespace platform {

// Positioned transfers (pread, pwrite, preadv): like ReadFile and WriteFile
// at byte `offset`, leaving the file position where it is. A read that meets
// the end of the file succeeds with fewer bytes; *transferred tells how many
// moved, on failure too. Each write counts as one crash point.
bool readAt(HANDLE file, uint64_t offset, void* buffer, DWORD count, DWORD* transferred);
bool writeAt(HANDLE file, uint64_t offset, const void* buffer, DWORD count, DWORD* transferred);

// Puts the file `from` in place of `to` with one rename over it (MoveFile
// never replaces an entry), then flushes the folder of `to` to the disk, so a
// crash at any moment leaves the old or the new file at `to`, whole. An entry
// that answers to `to` in another letter case is the one replaced. Fails with
// the error of the look-up or the rename (ERROR_ACCESS_DENIED for a folder at
// `to`); a failed folder flush after the rename does not count as a failure,
// since the new file is in place.
bool replaceFile(LPCSTR from, LPCSTR to);

// Whole seconds; a time before 1601 becomes 0.
FILETIME fileTimeFromTimeT(time_t seconds);
time_t timeTFromFileTime(const FILETIME& fileTime);

} // namespace platform
