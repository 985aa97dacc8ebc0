// The text form of a hive: UTF-8 (or, line by line where a line is not valid
// UTF-8, Windows-1252) lines of "[key path]" sections and "name"=data values.

#include <platform/RegistryFile.h>
#include <platform/TextCodec.h>

#include <cstdio>

namespace {

using platform::RegistryKey;
using platform::RegistryValue;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kHeader = "; kulisse registry hive, UTF-8";

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (isBlank(text.front()) || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + ('a' - 'A')) : text[i];
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Reads a quoted text at the front of `line` into Windows-1252 bytes and
// removes it from `line`. Runs between escapes are UTF-8; an escape gives
// one byte as it stands.
bool takeQuoted(std::string_view& line, std::string& out)
{
    if (line.empty() || line.front() != '"')
        return false;
    out.clear();
    size_t runStart = 1;
    auto flushRun = [&](size_t end) { out += platform::utf8ToCp1252(line.substr(runStart, end - runStart)); };
    for (size_t i = 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            flushRun(i);
            line.remove_prefix(i + 1);
            return true;
        }
        if (c != '\\')
            continue;
        flushRun(i);
        if (++i >= line.size())
            return false;
        switch (line[i]) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            if (i + 2 >= line.size())
                return false;
            const int high = hexDigit(line[i + 1]);
            const int low = hexDigit(line[i + 2]);
            if (high < 0 || low < 0)
                return false;
            out += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            return false;
        }
        runStart = i + 1;
    }
    return false;
}

bool parseHexNumber(std::string_view text, DWORD& out)
{
    if (text.empty() || text.size() > 2 * sizeof(DWORD))
        return false;
    out = 0;
    for (const char c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return false;
        out = (out << 4) | static_cast<DWORD>(digit);
    }
    return true;
}

// "01,02, ff": two hex digits per byte, separated by commas.
bool parseHexBytes(std::string_view text, std::vector<BYTE>& out)
{
    out.clear();
    text = trimmed(text);
    if (text.empty())
        return true;
    while (true) {
        text = trimmed(text);
        if (text.size() < 2 || out.size() >= platform::kRegistryMaxValueSize)
            return false;
        const int high = hexDigit(text[0]);
        const int low = hexDigit(text[1]);
        if (high < 0 || low < 0)
            return false;
        out.push_back(static_cast<BYTE>(high * 16 + low));
        text = trimmed(text.substr(2));
        if (text.empty())
            return true;
        if (text.front() != ',')
            return false;
        text.remove_prefix(1);
    }
}

bool parseValueLine(std::string_view line, RegistryValue& value)
{
    if (!takeQuoted(line, value.name) || value.name.size() > platform::kRegistryMaxValueNameLength)
        return false;
    line = trimmed(line);
    if (line.empty() || line.front() != '=')
        return false;
    line = trimmed(line.substr(1));
    if (!line.empty() && line.front() == '"') {
        std::string text;
        if (!takeQuoted(line, text) || !trimmed(line).empty() || text.size() + 1 > platform::kRegistryMaxValueSize)
            return false;
        value.type = REG_SZ;
        value.data.assign(text.begin(), text.end());
        value.data.push_back(0);
        return true;
    }
    if (startsWithNoCase(line, "dword:")) {
        DWORD number = 0;
        if (!parseHexNumber(line.substr(6), number))
            return false;
        value.type = REG_DWORD;
        value.data.resize(sizeof(DWORD));
        for (size_t i = 0; i < sizeof(DWORD); ++i)
            value.data[i] = static_cast<BYTE>(number >> (8 * i));
        return true;
    }
    if (startsWithNoCase(line, "hex:")) {
        value.type = REG_BINARY;
        return parseHexBytes(line.substr(4), value.data);
    }
    if (startsWithNoCase(line, "hex(")) {
        const size_t close = line.find("):");
        return close != std::string_view::npos && parseHexNumber(line.substr(4, close - 4), value.type)
            && parseHexBytes(line.substr(close + 2), value.data);
    }
    return false;
}

bool isEscapedByte(unsigned char c)
{
    // Control characters and the five bytes Windows-1252 leaves undefined
    // are written as escapes so that the file shows them.
    return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D || c == '"'
        || c == '\\';
}

void appendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    size_t runStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!isEscapedByte(c))
            continue;
        out += platform::cp1252ToUtf8(text.substr(runStart, i - runStart));
        runStart = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
            char escape[5];
            std::snprintf(escape, sizeof(escape), "\\x%02x", c);
            out += escape;
        }
        }
    }
    out += platform::cp1252ToUtf8(text.substr(runStart));
    out += '"';
}

void appendHexBytes(std::string& out, const std::vector<BYTE>& data)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < data.size(); ++i) {
        if (i != 0)
            out += ',';
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 0x0F];
    }
}

// A REG_SZ is written as text when it is exactly a text and its terminating
// NUL; any other REG_SZ keeps its bytes through the hex(1) form.
bool isPlainText(const RegistryValue& value)
{
    if (value.type != REG_SZ || value.data.empty() || value.data.back() != 0)
        return false;
    for (size_t i = 0; i + 1 < value.data.size(); ++i)
        if (value.data[i] == 0)
            return false;
    return true;
}

void appendValue(std::string& out, const RegistryValue& value)
{
    appendQuoted(out, value.name);
    out += '=';
    if (isPlainText(value)) {
        appendQuoted(out, std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size() - 1));
    } else if (value.type == REG_DWORD && value.data.size() == sizeof(DWORD)) {
        DWORD number = 0;
        for (size_t i = 0; i < sizeof(DWORD); ++i)
            number |= static_cast<DWORD>(value.data[i]) << (8 * i);
        char text[16];
        std::snprintf(text, sizeof(text), "dword:%08x", static_cast<unsigned>(number));
        out += text;
    } else {
        if (value.type == REG_BINARY) {
            out += "hex:";
        } else {
            char text[20];
            std::snprintf(text, sizeof(text), "hex(%x):", static_cast<unsigned>(value.type));
            out += text;
        }
        appendHexBytes(out, value.data);
    }
    out += '\n';
}

// `path` is the key's path in UTF-8; it grows by one name per level and is
// restored on the way back, so each section line costs only its own length.
void appendKey(std::string& out, const RegistryKey& key, std::string& path)
{
    out += "\n[";
    out += path;
    out += "]\n";
    for (const auto& [folded, value] : key.values())
        appendValue(out, value);
    for (const auto& [folded, child] : key.children()) {
        const size_t length = path.size();
        path += '\\';
        path += platform::cp1252ToUtf8(child->name());
        appendKey(out, *child, path);
        path.resize(length);
    }
}

} // namespace

namespace platform {

RegistryKey parseRegistryFile(std::string_view text, RegistryFileReport* report)
{
    if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark)
        text.remove_prefix(kUtf8Mark.size());

    RegistryFileReport counts;
    RegistryKey root;
    RegistryKey* current = &root;
    std::vector<std::string> names;
    RegistryValue value;
    std::string decoded;
    for (size_t number = 1; !text.empty(); ++number) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!isValidUtf8(line)) {
            decoded = cp1252ToUtf8(line);
            line = decoded;
        }
        if (line.empty())
            continue;
        if (line.front() == ';' || line.front() == '#') {
            counts.comments += number != 1 || line != kHeader;
            continue;
        }
        bool sound = true;
        if (line.front() == '[') {
            current = nullptr;
            if (line.size() >= 2 && line.back() == ']'
                && splitRegistryPath(utf8ToCp1252(line.substr(1, line.size() - 2)), kRegistryMaxDepth, names)) {
                current = &root;
                for (const std::string& name : names)
                    current = &current->child(name);
            }
            sound = current != nullptr;
        } else if (current != nullptr && parseValueLine(line, value)) {
            current->setValue(value.name, value.type, std::move(value.data));
        } else {
            sound = false;
        }
        if (!sound) {
            if (counts.firstSkippedLines.size() < RegistryFileReport::kListedLines)
                counts.firstSkippedLines.push_back(number);
            ++counts.skippedLines;
        }
    }
    if (report)
        *report = std::move(counts);
    return root;
}

std::string formatRegistryFile(const RegistryKey& root)
{
    std::string out(kHeader);
    out += '\n';
    for (const auto& [folded, value] : root.values())
        appendValue(out, value);
    std::string path;
    for (const auto& [folded, child] : root.children()) {
        path = cp1252ToUtf8(child->name());
        appendKey(out, *child, path);
    }
    return out;
}

} // namespace platform
