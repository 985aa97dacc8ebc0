/*
 * Translates between characters and HTML entities by way of a table that is built at compile time
 * and ends with a row of code -1. Lookups go through findRow, which takes either a name such as
 * "amp" or a number such as "#38", without the & and the semicolon. Decoding cuts such names out
 * of the text and replaces each one found by the first character of its row. Encoding needs no
 * table and replaces five fixed characters. The functions without Ex in their name work on the
 * default table htmlCharlist.
 */
#include <corelib/HtmlEntities.h>

#include <corelib/MCharset.h>
#include <corelib/RBasic.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

// Indexed by code - 160, so the order must not change: "eacute" stands at index 73 and belongs to
// code 233.
constexpr char const* kLatin1Names[96] = {
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect",
    "uml", "copy", "ordf", "laquo", "not", "shy", "reg", "macr",
    "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot",
    "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest",
    "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil",
    "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml",
    "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig",
    "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil",
    "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml",
    "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide",
    "oslash", "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml",
};

// An empty name means that the row can be found by number only, as with "#65".
constexpr char const* asciiName(int code)
{
    switch (code) {
    case 34: return "quot";
    case 38: return "amp";
    case 60: return "lt";
    case 62: return "gt";
    case 123: return "lcurl";
    case 125: return "rcurl";
    default: return "";
    }
}

constexpr char const* windowsName(int code)
{
    switch (code) {
    case 145: return "lsquo";
    case 146: return "rsquo";
    case 147: return "ldquo";
    case 148: return "rdquo";
    case 150: return "endash";
    case 151: return "emdash";
    default: return "";
    }
}

// The text is one character and a terminating zero, so it can be handed out as a C string.
constexpr HtmlCharlist row(int32_t code, char const* name, unsigned char text)
{
    return HtmlCharlist{code, name, {static_cast<char>(text), '\0'}};
}

// The rows lie in ascending code order. Adding or dropping one means changing kHtmlCharlistRows
// too, or the assertion below fails.
constexpr std::array<HtmlCharlist, kHtmlCharlistRows + 1> buildTable()
{
    std::array<HtmlCharlist, kHtmlCharlistRows + 1> t{};
    int n = 0;
    t[n++] = row(9, "", ' ');
    // A numeric line feed decodes to a space; the row for 13 is the one that yields a newline.
    t[n++] = row(10, "", ' ');
    t[n++] = row(13, "enter", '\n');
    t[n++] = row(32, "space", ' ');
    for (int c = 33; c <= 126; ++c)
        t[n++] = row(c, asciiName(c), static_cast<unsigned char>(c));
    // Codes 141 to 144 get no row, which leaves 10 + 12 = 22 rows from this loop.
    for (int c = 131; c <= 156; ++c)
        if (c <= 140 || c >= 145)
            t[n++] = row(c, windowsName(c), static_cast<unsigned char>(c));
    t[n++] = row(159, "", 0xD9);
    for (int c = 160; c <= 255; ++c)
        t[n++] = row(c, kLatin1Names[c - 160], static_cast<unsigned char>(c));
    // Searches stop at code -1 before they compare the name, so "ENDE" itself is never found.
    t[n++] = row(-1, "ENDE", ' ');
    return t;
}

constexpr auto kTable = buildTable();
static_assert(kTable[kHtmlCharlistRows].code == -1 && kTable[kHtmlCharlistRows - 1].code == 255,
              "the default table has 217 rows before its end row");

// The decimal value of "#digits" (saturated at INT32_MAX), or -1 when s is
// not of that form; "#" alone is 0.
int64_t numericForm(MCString const& s)
{
    if (s.strLen() < 1 || s.getChr(0) != '#')
        return -1;
    // Set 4 holds the ten digits, so c - '0' below is always 0 to 9.
    static MCharset const& digits = MCharset::getSet(4);
    int64_t value = 0;
    for (int32_t i = 1; i < s.strLen(); ++i) {
        const char c = s.getChr(i);
        if (!digits.isInSet(c))
            return -1;
        // Saturating after each digit keeps value * 10 + 9 far inside 64 bits, however many digits
        // follow.
        value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
    }
    return value;
}

// Returns the first matching row, or null when there is none or no table was given. The row
// belongs to the table.
HtmlCharlist const* findRow(MCString const& s, HtmlCharlist const* table)
{
    if (!table)
        return nullptr;
    const int64_t number = numericForm(s);
    const auto length = static_cast<size_t>(s.strLen());
    for (; table->code != -1; ++table) {
        if (number >= 0) {
            // Names must agree in length and case: "am" does not match "amp", and "Auml" and
            // "auml" are different rows. An empty s matches the first row without a name, and the
            // length test keeps memcmp from being called for it.
            if (table->code == number)
                return table;
        } else if (std::strlen(table->name) == length
                   && (length == 0 || std::memcmp(table->name, s.getStartAdr(), length) == 0)) {
            return table;
        }
    }
    return nullptr;
}

void assign(MString& out, std::string const& text)
{
    out.set(MCString(text.data(), static_cast<int32_t>(text.size())));
}

// Decodes `in`; `report` is called with the name of an entity the table lacks.
template <class Report>
void decode(MCString const& in, MString& out, HtmlCharlist const* table, Report report)
{
    // The semicolon may stand at most 7 places after the &, so names have up to 6 characters, as
    // in "&frac12;". Anything longer stays plain text and is not reported.
    constexpr int32_t kReach = 7;
    char const* text = in.getStartAdr();
    const int32_t length = in.strLen();
    std::string result;
    result.reserve(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i) {
        if (text[i] == '&') {
            const int32_t last = std::min(length - 1, i + kReach);
            int32_t semicolon = i + 1;
            while (semicolon <= last && text[semicolon] != ';')
                ++semicolon;
            // "&;" is left alone here, because an empty name would match the first nameless row.
            if (semicolon <= last && semicolon > i + 1) {
                const MCString name(text + i + 1, semicolon - i - 1);
                if (HtmlCharlist const* found = findRow(name, table)) {
                    result += found->text[0];
                    // The loop's own increment steps past the semicolon. Replaced text is not
                    // scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
                    i = semicolon;
                    continue;
                }
                report(name);
            }
        }
        // After a failed lookup only the & is copied; the characters behind it take their normal
        // turn, so the unknown entity survives unchanged.
        result += text[i];
    }
    assign(out, result);
}

} // namespace

HtmlCharlist const* const htmlCharlist = kTable.data();

// The result points into the table and is valid only as long as the table is; null means not
// found.
char const* findEntityEx(MCString const& s, HtmlCharlist const* table)
{
    HtmlCharlist const* found = findRow(s, table);
    return found ? found->text : nullptr;
}

// A row's text wins over the number: "#9" gives 32, as that row holds a space. Numbers without a
// row are returned as they are, so "#8364" gives 8364, while "#70000" and unknown names give 0.
unsigned short findEntityLongEx(MCString const& s, HtmlCharlist const* table)
{
    if (HtmlCharlist const* found = findRow(s, table))
        return static_cast<unsigned char>(found->text[0]);
    const int64_t number = numericForm(s);
    return number >= 0 && number <= 65535 ? static_cast<unsigned short>(number) : 0;
}

// The table is ignored. Bytes above 127 pass through unchanged, and decoding does not turn "<br>"
// back into a newline.
void encodeEntityStringEx(MCString const& in, MString& out, HtmlCharlist const*)
{
    std::string result;
    result.reserve(static_cast<size_t>(in.strLen()));
    for (int32_t i = 0; i < in.strLen(); ++i) {
        const char c = in.getStartAdr()[i];
        switch (c) {
        case '\n': result += "<br>"; break;
        case '"': result += "&quot;"; break;
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        default: result += c;
        }
    }
    // The output is set only after the input has been read to its end.
    assign(out, result);
}

void decodeEntityStringEx(MCString const& in, MString& out, HtmlCharlist const* table, MCString const& word)
{
    decode(in, out, table, [&](MCString const& name) {
        // The strings are printed with an explicit length, since they carry one and need not end
        // in a zero. A null start is replaced by "" for the word.
        DMSG("entity not found: &%.*s; (in word %.*s)\n", name.strLen(), name.getStartAdr(), word.strLen(),
             word.getStartAdr() ? word.getStartAdr() : "");
    });
}

char const* findEntity(MCString const& s) { return findEntityEx(s, htmlCharlist); }
unsigned short findEntityLong(MCString const& s) { return findEntityLongEx(s, htmlCharlist); }
void encodeEntityString(MCString const& in, MString& out) { encodeEntityStringEx(in, out, htmlCharlist); }
void decodeEntityString(MCString const& in, MString& out) { decodeEntityStringEx(in, out, htmlCharlist, MCString()); }

MTempString convertEntityString(MCString const& in)
{
    MString out;
    decode(in, out, htmlCharlist, [](MCString const& name) {
        DMSG("entity not found: &%.*s;\n", name.strLen(), name.getStartAdr());
    });
    return out;
}
