#include "DriveTable.h"

#include <platform/Drives.h>
#include <platform/Registry.h>
#include <platform/TextCodec.h>

#include "PathResolver.h"

#include <algorithm>

#include <array>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <shared_mutex>
#include <unistd.h>

namespace platform::detail {
namespace {

constexpr const char* kDrivesKey = "Software\\kulisse\\Drives";
// A value longer than this cannot hold a usable Linux path.
constexpr DWORD kMaxDriveValue = 8192;

struct DriveTypeName {
    std::string_view name;
    UINT type;
};
constexpr DriveTypeName kTypeNames[] = {
    {"removable", DRIVE_REMOVABLE},
    {"fixed", DRIVE_FIXED},
    {"remote", DRIVE_REMOTE},
    {"cdrom", DRIVE_CDROM},
};

bool isDriveType(UINT type)
{
    for (const DriveTypeName& entry : kTypeNames)
        if (entry.type == type)
            return true;
    return false;
}

std::optional<UINT> typeFromName(std::string_view name)
{
    for (const DriveTypeName& entry : kTypeNames) {
        if (entry.name.size() != name.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = entry.name[i] == (name[i] >= 'A' && name[i] <= 'Z' ? name[i] + ('a' - 'A') : name[i]);
        if (same)
            return entry.type;
    }
    return std::nullopt;
}

int letterIndex(char letter)
{
    if (letter >= 'a' && letter <= 'z')
        return letter - 'a';
    if (letter >= 'A' && letter <= 'Z')
        return letter - 'A';
    return -1;
}

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return "/";
}

class DriveTable {
public:
    // Never destroyed, so that other libraries' static objects can still
    // name files while the process ends.
    static DriveTable& instance()
    {
        static DriveTable* const table = new DriveTable;
        return *table;
    }

    std::optional<Drive> find(int index)
    {
        std::shared_lock lock(m_mutex);
        return m_drives[static_cast<size_t>(index)];
    }

    std::vector<DriveEntry> list()
    {
        std::vector<DriveEntry> result;
        std::shared_lock lock(m_mutex);
        for (size_t i = 0; i < m_drives.size(); ++i)
            if (m_drives[i])
                result.push_back({static_cast<char>('A' + i), m_drives[i]->folder, m_drives[i]->type});
        return result;
    }

    void set(int index, Drive drive)
    {
        std::unique_lock lock(m_mutex);
        m_drives[static_cast<size_t>(index)] = std::move(drive);
    }

    void reload()
    {
        std::array<std::optional<Drive>, 26> drives = loaded();
        std::unique_lock lock(m_mutex);
        m_drives = std::move(drives);
    }

private:
    DriveTable() : m_drives(loaded()) {}

    // C: is the home folder; the registry entries of the machine, then those
    // of the user, add drives or replace them.
    static std::array<std::optional<Drive>, 26> loaded()
    {
        std::array<std::optional<Drive>, 26> drives;
        drives['C' - 'A'] = Drive{normalLinuxPath(homeFolder()), DRIVE_FIXED};
        readRegistry(HKEY_LOCAL_MACHINE, drives);
        readRegistry(HKEY_CURRENT_USER, drives);
        return drives;
    }

    static void readRegistry(HKEY root, std::array<std::optional<Drive>, 26>& drives)
    {
        HKEY key = nullptr;
        if (RegOpenKeyEx(root, kDrivesKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return;
        for (size_t i = 0; i < drives.size(); ++i) {
            const char name[2] = {static_cast<char>('A' + i), '\0'};
            if (std::optional<Drive> drive = readValue(key, name))
                drives[i] = std::move(drive);
        }
        RegCloseKey(key);
    }

    static std::optional<Drive> readValue(HKEY key, const char* name)
    {
        DWORD type = REG_NONE;
        DWORD size = 0;
        if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ
            || size == 0 || size > kMaxDriveValue)
            return std::nullopt;
        std::string text(size, '\0');
        if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS
            || type != REG_SZ)
            return std::nullopt;
        text.resize(std::min<size_t>(size, text.size()));
        return parseDriveValue(text);
    }

    std::shared_mutex m_mutex;
    std::array<std::optional<Drive>, 26> m_drives;
};

} // namespace

std::optional<Drive> parseDriveValue(std::string_view value)
{
    value = value.substr(0, value.find('\0'));
    const size_t bar = value.find('|');
    if (bar == std::string_view::npos)
        return std::nullopt;
    const std::optional<UINT> driveType = typeFromName(value.substr(0, bar));
    const std::string_view folder = value.substr(bar + 1);
    if (!driveType || folder.empty() || folder[0] != '/')
        return std::nullopt;
    return Drive{normalLinuxPath(cp1252ToUtf8(folder)), *driveType};
}

std::string normalLinuxPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (std::string_view part : parts) {
        result += '/';
        result += part;
    }
    return result.empty() ? "/" : result;
}

bool driveFolder(char letter, std::string& folder)
{
    const int index = letterIndex(letter);
    if (index < 0)
        return false;
    std::optional<Drive> drive = DriveTable::instance().find(index);
    if (!drive)
        return false;
    folder = std::move(drive->folder);
    return true;
}

std::vector<DriveEntry> driveList() { return DriveTable::instance().list(); }

} // namespace platform::detail

namespace platform {

bool addDrive(char letter, std::string_view folder, UINT type)
{
    const int index = detail::letterIndex(letter);
    if (index < 0 || folder.empty() || folder[0] != '/' || !detail::isDriveType(type))
        return false;
    detail::DriveTable::instance().set(index, detail::Drive{detail::normalLinuxPath(folder), type});
    return true;
}

void reloadDrives() { detail::DriveTable::instance().reload(); }

} // namespace platform

DWORD GetLogicalDriveStrings(DWORD bufferLength, LPSTR buffer)
{
    const std::vector<platform::detail::DriveEntry> drives = platform::detail::driveList();
    constexpr DWORD kRootLength = 4; // "C:\" and its NUL
    const DWORD needed = static_cast<DWORD>(drives.size()) * kRootLength + 1;
    if (buffer == nullptr || bufferLength < needed)
        return needed;
    char* out = buffer;
    for (const platform::detail::DriveEntry& drive : drives) {
        *out++ = drive.letter;
        *out++ = ':';
        *out++ = '\\';
        *out++ = '\0';
    }
    *out = '\0';
    return needed - 1;
}

UINT GetDriveType(LPCSTR rootPathName)
{
    const std::string root = rootPathName ? std::string(rootPathName) : platform::detail::currentDirectory().drive + std::string(":");
    const bool rootForm = (root.size() == 2 || (root.size() == 3 && (root[2] == '\\' || root[2] == '/')))
        && root[1] == ':';
    const int index = rootForm ? platform::detail::letterIndex(root[0]) : -1;
    if (index < 0)
        return DRIVE_NO_ROOT_DIR;
    const std::optional<platform::detail::Drive> drive = platform::detail::DriveTable::instance().find(index);
    return drive ? drive->type : DRIVE_NO_ROOT_DIR;
}
