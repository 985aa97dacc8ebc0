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

// The text form, one line each (LF or CRLF; an optional UTF-8 byte order mark):
//   ; or # ...            comment; blank lines are ignored
//   [Software\Firma\Spiel] the key that the following values belong to; values
//                          before the first section belong to the hive's root
//   "name"="text"          REG_SZ: the text plus its terminating NUL
//   "name"=dword:2a        REG_DWORD of four bytes, 1 to 8 hex digits
//   "name"=hex:01,02,ff    REG_BINARY, two hex digits a byte (none: empty)
//   "name"=hex(4):01,02    any type (hex number) with exactly these bytes
// Quoted names and texts escape \\ \" \n \r \t and \xHH (one Windows-1252
// byte); "" names the default value. Keywords ignore case, spaces around '='
// and ',' are allowed. The file is UTF-8; each line that is not valid UTF-8 is
// read as Windows-1252, so one stray byte changes only its own line. A later
// value of the same name replaces an earlier one.
//
// What a read left out of the tree, so that a save that drops it can keep
// the file as it was first and say so.
struct RegistryFileReport {
    static constexpr size_t kListedLines = 16;

    size_t skippedLines = 0;
    std::vector<size_t> firstSkippedLines; // line numbers from 1, at most kListedLines
    size_t comments = 0;                   // comment lines, the header a save writes not counted
};

// Reads the text form of a hive as far as it is sound: an unsound line, and
// the values below an unsound section line, are skipped and counted.
RegistryKey parseRegistryFile(std::string_view text, RegistryFileReport* report = nullptr);
std::string formatRegistryFile(const RegistryKey& root);

} // namespace platform
