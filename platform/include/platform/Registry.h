// The registry: a typed, file-backed key store. HKEY_LOCAL_MACHINE is
// read-only (installed by the game's installer); HKEY_CURRENT_USER belongs to
// the user and every change is saved at once. Key names compare without
// regard to case.
#pragma once

#include <platform/WinTypes.h>

using REGSAM = DWORD;

inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002));

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// HKEY_LOCAL_MACHINE is read from the file named by KULISSE_HKLM, else from
// <install prefix>/etc/kulisse/hklm; HKEY_CURRENT_USER lives in
// $XDG_CONFIG_HOME/kulisse/hkcu (else $HOME/.config/kulisse/hkcu). Both hives
// are read on first use; every call is thread-safe. A key opened without
// KEY_QUERY_VALUE cannot be queried, one without KEY_SET_VALUE not changed.
//
// Results are Win32 error numbers: ERROR_SUCCESS, ERROR_FILE_NOT_FOUND for a
// missing key or value, ERROR_ACCESS_DENIED for a write below HKLM,
// ERROR_MORE_DATA when the caller's buffer is too small (the size is set).
LONG RegOpenKeyEx(HKEY parent, LPCSTR subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegCreateKeyEx(HKEY parent, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                    REGSAM access, void* security, HKEY* result, DWORD* disposition);
// data == nullptr asks only for type and size.
LONG RegQueryValueEx(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValue(HKEY key, LPCSTR valueName);
LONG RegCloseKey(HKEY key);

namespace platform {

// Forgets both hives, so the next call reads the files again (after the
// environment or a file changed). Open keys stay valid: a key is found again
// by its path.
void registryReload();

} // namespace platform
