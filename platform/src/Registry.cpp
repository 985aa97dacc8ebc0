// The Reg* calls over two hives. One mutex guards both trees and the table of
// open keys. A change to HKEY_CURRENT_USER is made on a copy of the tree,
// saved, and only then takes the tree's place, so memory never shows a change
// the file does not hold.

#include <platform/Registry.h>
#include <platform/RegistryFile.h>

#include "HiveFile.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

// An open key: its hive and the folded names of its path from the hive's root.
struct HKEY__ {
    bool machine;
    std::vector<std::string> path;
    REGSAM access;
};

namespace {

using platform::RegistryKey;

constexpr const char* kSoftwareKey = "Software";

struct Hive {
    RegistryKey root;
    platform::detail::HiveFile file;
    bool loaded = false;
};

std::string machineFile()
{
    const char* file = std::getenv("KULISSE_HKLM");
    if (file && *file)
        return file;
#ifdef KULISSE_INSTALL_PREFIX
    return KULISSE_INSTALL_PREFIX "/etc/kulisse/hklm";
#else
    return {};
#endif
}

std::string userFile()
{
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return std::string(config) + "/kulisse/hkcu";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.config/kulisse/hkcu";
    return {};
}

class Store {
public:
    std::mutex mutex;

    Hive& hive(bool machine)
    {
        Hive& h = machine ? m_machine : m_user;
        if (!h.loaded)
            load(h, machine);
        return h;
    }

    void forget()
    {
        m_machine = Hive();
        m_user = Hive();
    }

    HKEY open(bool machine, std::vector<std::string> path, REGSAM access)
    {
        HKEY key = new HKEY__{machine, std::move(path), access};
        m_handles.insert(key);
        return key;
    }

    bool close(HKEY key)
    {
        if (m_handles.erase(key) == 0)
            return false;
        delete key;
        return true;
    }

    // The hive, path and rights behind a handle; false for an unknown one.
    bool resolve(HKEY key, bool& machine, std::vector<std::string>& path, REGSAM& access) const
    {
        if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) {
            machine = key == HKEY_LOCAL_MACHINE;
            path.clear();
            access = KEY_ALL_ACCESS;
            return true;
        }
        if (m_handles.count(key) == 0)
            return false;
        machine = key->machine;
        path = key->path;
        access = key->access;
        return true;
    }

private:
    static void load(Hive& h, bool machine)
    {
        h.root = h.file.load(machine ? machineFile() : userFile(), !machine);
        h.root.child(kSoftwareKey); // exists in every hive, as on Windows
        h.loaded = true;
    }

    Hive m_machine;
    Hive m_user;
    std::unordered_set<HKEY> m_handles;
};

// Never destroyed: static objects of other libraries may still close keys
// while the process exits.
Store& store()
{
    static Store& instance = *new Store;
    return instance;
}

RegistryKey* walk(RegistryKey& root, const std::vector<std::string>& path)
{
    RegistryKey* key = &root;
    for (const std::string& name : path) {
        key = key->findChild(name);
        if (key == nullptr)
            return nullptr;
    }
    return key;
}

// A null name stands for the empty one (the default value, the key itself).
std::string_view viewOf(LPCSTR name) { return name ? std::string_view(name) : std::string_view(); }

// Saves `next` as the user hive and makes it current; the old tree stays on
// any failure.
LONG commitUser(Hive& user, RegistryKey&& next)
{
    if (!user.file.save(next))
        return ERROR_ACCESS_DENIED;
    user.root = std::move(next);
    return ERROR_SUCCESS;
}

// Looks up the key of an open handle for a value call needing `right`.
LONG valueKey(Store& s, HKEY key, REGSAM right, bool forChange, Hive*& hive, std::vector<std::string>& path)
{
    bool machine = false;
    REGSAM access = 0;
    if (!s.resolve(key, machine, path, access))
        return ERROR_INVALID_HANDLE;
    if ((access & right) != right || (forChange && machine))
        return ERROR_ACCESS_DENIED;
    hive = &s.hive(machine);
    return walk(hive->root, path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

// The key a sub-key path starts from and the path's names below it.
struct SubKeyPath {
    bool machine = false;
    std::vector<std::string> path; // the parent's folded names
    REGSAM parentAccess = 0;
    std::vector<std::string> names; // the sub-key's names as written
};

// Resolves `parent` and splits `subKey` below it; a call that changes the
// tree is refused on the read-only HKEY_LOCAL_MACHINE.
LONG subKeyPath(Store& s, HKEY parent, LPCSTR subKey, bool forChange, SubKeyPath& out)
{
    if (!s.resolve(parent, out.machine, out.path, out.parentAccess))
        return ERROR_INVALID_HANDLE;
    if (forChange && out.machine)
        return ERROR_ACCESS_DENIED;
    if (!platform::splitRegistryPath(viewOf(subKey), platform::kRegistryMaxDepth - out.path.size(), out.names))
        return ERROR_INVALID_NAME;
    return ERROR_SUCCESS;
}

} // namespace

namespace platform {

void registryReload()
{
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    s.forget();
}

} // namespace platform

LONG RegOpenKeyEx(HKEY parent, LPCSTR subKey, DWORD, REGSAM access, HKEY* result)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    SubKeyPath sub;
    if (const LONG found = subKeyPath(s, parent, subKey, false, sub); found != ERROR_SUCCESS)
        return found;
    for (const std::string& name : sub.names)
        sub.path.push_back(platform::foldRegistryName(name));
    if (walk(s.hive(sub.machine).root, sub.path) == nullptr)
        return ERROR_FILE_NOT_FOUND;
    *result = s.open(sub.machine, std::move(sub.path), access);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY parent, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, void*, HKEY* result,
                    DWORD* disposition)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    SubKeyPath sub;
    if (const LONG found = subKeyPath(s, parent, subKey, true, sub); found != ERROR_SUCCESS)
        return found;
    Hive& user = s.hive(false);
    RegistryKey* existing = walk(user.root, sub.path);
    if (existing == nullptr)
        return ERROR_FILE_NOT_FOUND;

    std::vector<std::string> keyPath = sub.path;
    for (const std::string& name : sub.names) {
        keyPath.push_back(platform::foldRegistryName(name));
        if (existing)
            existing = existing->findChild(name);
    }
    if (existing == nullptr) {
        if ((sub.parentAccess & KEY_CREATE_SUB_KEY) == 0)
            return ERROR_ACCESS_DENIED;
        RegistryKey next = user.root;
        RegistryKey* key = walk(next, sub.path);
        for (const std::string& name : sub.names)
            key = &key->child(name);
        if (const LONG saved = commitUser(user, std::move(next)); saved != ERROR_SUCCESS)
            return saved;
    }
    if (disposition)
        *disposition = existing ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = s.open(false, std::move(keyPath), access);
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, LPCSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    if (data != nullptr && size == nullptr)
        return ERROR_INVALID_PARAMETER;
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    Hive* hive = nullptr;
    std::vector<std::string> path;
    if (const LONG found = valueKey(s, key, KEY_QUERY_VALUE, false, hive, path); found != ERROR_SUCCESS)
        return found;
    const platform::RegistryValue* value = walk(hive->root, path)->findValue(viewOf(name));
    if (value == nullptr)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = value->type;
    const DWORD length = static_cast<DWORD>(value->data.size());
    if (data == nullptr) {
        if (size)
            *size = length;
        return ERROR_SUCCESS;
    }
    const bool fits = *size >= length;
    *size = length;
    if (!fits)
        return ERROR_MORE_DATA;
    if (length != 0)
        std::memcpy(data, value->data.data(), length);
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    const std::string_view entry = viewOf(name);
    if ((data == nullptr && size != 0) || size > platform::kRegistryMaxValueSize
        || entry.size() > platform::kRegistryMaxValueNameLength)
        return ERROR_INVALID_PARAMETER;
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    Hive* hive = nullptr;
    std::vector<std::string> path;
    if (const LONG found = valueKey(s, key, KEY_SET_VALUE, true, hive, path); found != ERROR_SUCCESS)
        return found;
    RegistryKey next = hive->root;
    walk(next, path)->setValue(entry, type, std::vector<BYTE>(data, data + size));
    return commitUser(*hive, std::move(next));
}

LONG RegDeleteValue(HKEY key, LPCSTR name)
{
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    Hive* hive = nullptr;
    std::vector<std::string> path;
    if (const LONG found = valueKey(s, key, KEY_SET_VALUE, true, hive, path); found != ERROR_SUCCESS)
        return found;
    if (walk(hive->root, path)->findValue(viewOf(name)) == nullptr)
        return ERROR_FILE_NOT_FOUND;
    RegistryKey next = hive->root;
    walk(next, path)->removeValue(viewOf(name));
    return commitUser(*hive, std::move(next));
}

LONG RegCloseKey(HKEY key)
{
    if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER)
        return ERROR_SUCCESS;
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    return s.close(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
