// Feeds arbitrary bytes to the "Changes.dat" reader, as an update folder's
// file reaches it, and translates paths made from the same bytes. Each
// answer must equal that of a plain reference: the lines read by the same
// rules, and the longest key that begins the path found by trying them all.

#include <vaultfs/PathTranslation.h>

#include <corelib/MCharset.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string upper(std::string_view s)
{
    std::string result(s);
    for (char& c : result)
        c = mc_upperChr(c);
    return result;
}

std::string_view trimmed(std::string_view s)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

struct Entry {
    std::string key;
    std::string value;
};

std::vector<Entry> referenceTable(std::string_view text)
{
    std::vector<Entry> entries;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        size_t equals = line.find('=');
        if (line.substr(0, 2) == "//" || equals == std::string_view::npos)
            continue;
        std::string key(trimmed(line.substr(0, equals)));
        if (key.empty())
            continue;
        std::string value(trimmed(line.substr(equals + 1)));
        bool replaced = false;
        for (Entry& entry : entries)
            if (upper(entry.key) == upper(key)) {
                entry.value = value;
                replaced = true;
            }
        if (!replaced)
            entries.push_back({key, value});
    }
    return entries;
}

std::string referenceTranslate(std::vector<Entry> const& entries, std::string const& path)
{
    Entry const* best = nullptr;
    for (Entry const& entry : entries)
        if (entry.key.size() <= path.size() && upper(path.substr(0, entry.key.size())) == upper(entry.key) &&
            (!best || entry.key.size() > best->key.size()))
            best = &entry;
    return best ? best->value + path.substr(best->key.size()) : path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    std::string_view text(reinterpret_cast<char const*>(data), size);
    UpdateTable table;
    table.parse(MCString(text.data(), static_cast<int32_t>(text.size())));
    std::vector<Entry> entries = referenceTable(text);
    if (table.getCount() != static_cast<int32_t>(entries.size()))
        std::abort();

    // Paths: every key with a tail, and every line of the input itself.
    std::vector<std::string> paths;
    for (Entry const& entry : entries)
        paths.push_back(entry.key + "\\x");
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        paths.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (std::string const& path : paths) {
        MString got = table.translate(MCString(path.data(), static_cast<int32_t>(path.size())));
        if (std::string(got.getStr(), static_cast<size_t>(got.strLen())) != referenceTranslate(entries, path))
            std::abort();
    }
    return 0;
}
