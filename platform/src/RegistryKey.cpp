/*
 * Implements one node of an in-memory registry tree. Subkeys and values sit in two maps keyed by
 * the folded name, while the node or value itself keeps the spelling it was created with. Lookups,
 * insertions and removals fold the name first, so spellings that fold alike reach the same entry.
 * Names are checked only in splitRegistryPath; the methods of a key take them as given.
 */
#include <platform/RegistryFile.h>

#include "Cp1252Case.h"

#include <algorithm>

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

} // namespace

namespace platform {

std::string foldRegistryName(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        c = detail::foldChar(c);
    return folded;
}

bool splitRegistryPath(std::string_view path, size_t maxDepth, std::vector<std::string>& names)
{
    names.clear();
    if (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    if (path.empty())
        return true;
    size_t start = 0;
    while (true) {
        // find gives npos for the last part; min turns that into the path's end, which line by
        // line also ends the loop below.
        const size_t end = std::min(path.find('\\', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        if (name.empty() || name.size() > kRegistryMaxKeyNameLength || names.size() >= maxDepth)
            return false;
        for (const char c : name)
            if (isControl(static_cast<unsigned char>(c)))
                return false;
        names.emplace_back(name);
        if (end == path.size())
            return true;
        start = end + 1;
    }
}

RegistryKey::RegistryKey(std::string name) : m_name(std::move(name)) {}

RegistryKey::RegistryKey(const RegistryKey& other) : m_name(other.m_name), m_values(other.m_values)
{
    // Children are owned through unique_ptr, so each subtree is cloned recursively and the copy
    // shares nothing with the source.
    for (const auto& [folded, key] : other.m_children)
        m_children.emplace(folded, std::make_unique<RegistryKey>(*key));
}

RegistryKey& RegistryKey::operator=(const RegistryKey& other)
{
    // Copying before anything is replaced lets other be a descendant of this key, which the
    // replacement would otherwise destroy while it is being read.
    if (this != &other) {
        RegistryKey copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RegistryKey* RegistryKey::findChild(std::string_view name)
{
    const auto it = m_children.find(foldRegistryName(name));
    return it == m_children.end() ? nullptr : it->second.get();
}

const RegistryKey* RegistryKey::findChild(std::string_view name) const
{
    return const_cast<RegistryKey*>(this)->findChild(name);
}

RegistryKey& RegistryKey::child(std::string_view name, bool* created)
{
    auto [it, inserted] = m_children.try_emplace(foldRegistryName(name));
    // try_emplace leaves a null pointer for a new name, which must be filled before it is
    // dereferenced below. An existing key keeps its first spelling.
    if (inserted)
        it->second = std::make_unique<RegistryKey>(std::string(name));
    if (created)
        *created = inserted;
    return *it->second;
}

const RegistryValue* RegistryKey::findValue(std::string_view name) const
{
    const auto it = m_values.find(foldRegistryName(name));
    return it == m_values.end() ? nullptr : &it->second;
}

void RegistryKey::setValue(std::string_view name, DWORD type, std::vector<BYTE> data)
{
    auto [it, inserted] = m_values.try_emplace(foldRegistryName(name));
    // Overwriting a value replaces type and data but keeps the name's first spelling.
    if (inserted)
        it->second.name = std::string(name);
    it->second.type = type;
    it->second.data = std::move(data);
}

bool RegistryKey::removeValue(std::string_view name)
{
    return m_values.erase(foldRegistryName(name)) != 0;
}

} // namespace platform
