// The registry store's tree of keys and typed values, and its text file form.
// The Reg* calls keep one tree per hive and guard it with their own lock; a
// RegistryKey itself is not thread-safe. Names are Windows-1252 text, compared
// without regard to case; the file holds them as UTF-8.
#pragma once

#include <platform/Registry.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Limits shared by the calls and the file reader, so that whatever the calls
// accept can be saved and read back.
constexpr size_t kRegistryMaxKeyNameLength = 255;
constexpr size_t kRegistryMaxDepth = 512;
constexpr size_t kRegistryMaxValueNameLength = 16383;
constexpr size_t kRegistryMaxValueSize = size_t(1) << 20;
constexpr size_t kRegistryMaxFileSize = size_t(64) << 20;

struct RegistryValue {
    std::string name; // spelling of the first set
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

class RegistryKey {
public:
    using Children = std::map<std::string, std::unique_ptr<RegistryKey>>;
    using Values = std::map<std::string, RegistryValue>;

    explicit RegistryKey(std::string name = {});
    RegistryKey(const RegistryKey& other);
    RegistryKey& operator=(const RegistryKey& other);
    RegistryKey(RegistryKey&&) noexcept = default;
    RegistryKey& operator=(RegistryKey&&) noexcept = default;
    ~RegistryKey() = default;

    const std::string& name() const { return m_name; }

    RegistryKey* findChild(std::string_view name);
    const RegistryKey* findChild(std::string_view name) const;
    // The child of that name, created when missing (`created` says which).
    RegistryKey& child(std::string_view name, bool* created = nullptr);

    const RegistryValue* findValue(std::string_view name) const;
    void setValue(std::string_view name, DWORD type, std::vector<BYTE> data);
    bool removeValue(std::string_view name);

    // Both are ordered by folded name.
    const Children& children() const { return m_children; }
    const Values& values() const { return m_values; }

private:
    std::string m_name; // spelling of the creation
    Children m_children;
    Values m_values;
};

// The Windows-1252 lower-case form that key and value names are compared in.
std::string foldRegistryName(std::string_view name);

// Splits a key path at '\' (a single trailing '\' is ignored; an empty path
// has no names). False when a name is empty, longer than
// kRegistryMaxKeyNameLength, holds a control character, or there are more than
// `maxDepth` names.
bool splitRegistryPath(std::string_view path, size_t maxDepth, std::vector<std::string>& names);

// Reads the text form of a hive as far as it is sound: an unsound line, and
// the values below an unsound section line, are skipped and counted.
RegistryKey parseRegistryFile(std::string_view text, size_t* skippedLines = nullptr);
std::string formatRegistryFile(const RegistryKey& root);

} // namespace platform
