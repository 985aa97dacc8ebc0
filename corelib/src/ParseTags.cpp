#include <corelib/ParseTags.h>

#include <corelib/HtmlEntities.h>
#include <corelib/MCharset.h>

namespace {

MCharset const& whiteSpace() { return MCharset::getSet(16); }

MCString view(char const* s, int32_t from, int32_t to) { return MCString(s + from, to - from); }

// Scans a run of content up to `stop` (or the end), noting '&', white space
// and two or more white-space characters in a row. Answers the stop position.
int32_t scanContent(char const* s, int32_t i, int32_t n, char stop, uint8_t& content)
{
    MCharset const& ws = whiteSpace();
    bool afterSpace = false;
    for (; i < n && s[i] != stop; ++i) {
        const char c = s[i];
        if (ws.isInSet(c)) {
            content |= afterSpace ? ParseTagsParam::kMultispace : ParseTagsParam::kWhitespace;
            afterSpace = true;
        } else {
            afterSpace = false;
            if (c == '&')
                content |= ParseTagsParam::kEntities;
        }
    }
    return i;
}

int32_t skipSpace(char const* s, int32_t i, int32_t n)
{
    MCharset const& ws = whiteSpace();
    while (i < n && ws.isInSet(s[i]))
        ++i;
    return i;
}

} // namespace

void ParseTagsParam::reset()
{
    name.clear();
    data.clear();
    flags = 0;
    content = 0;
    converted = false;
}

MCString ParseTagsParam::getConvertedData()
{
    if (!containsEntities())
        return data;
    if (!converted) {
        decodeEntityString(data, convertedData);
        converted = true;
    }
    return MCString(convertedData);
}

void ParseTags::init(MCString const& newText)
{
    text = newText;
    goFirstElem();
}

void ParseTags::clear()
{
    text.clear();
    resetElement();
}

bool ParseTags::goFirstElem()
{
    text.setCursor(0);
    return goNextElem();
}

void ParseTags::resetElement()
{
    type = kNone;
    closing = false;
    name.clear();
    tagText.clear();
    tagData.clear();
    startPos = 0;
    endPos = -1;
    numParams = 0;
}

ParseTagsParam& ParseTags::addParam()
{
    if (static_cast<size_t>(numParams) == params.size())
        params.push_back(std::make_unique<ParseTagsParam>());
    ParseTagsParam& p = *params[static_cast<size_t>(numParams++)];
    p.reset();
    return p;
}

ParseTagsParam* ParseTags::getParam(int32_t i) const
{
    return i >= 0 && i < numParams ? params[static_cast<size_t>(i)].get() : nullptr;
}

bool ParseTags::goNextElem()
{
    resetElement();
    char const* s = text.getStartAdr();
    const int32_t n = text.strLen();
    int32_t i = text.getCursor();
    if (i >= n)
        return false;

    if (s[i] != '<') {
        ParseTagsParam& p = addParam();
        const int32_t end = scanContent(s, i, n, '<', p.content);
        p.data = view(s, i, end);
        type = kText;
        startPos = i;
        endPos = end - 1;
        text.setCursor(end);
        return true;
    }

    // A tag: '<', blanks, an optional '/' and blanks, the name, then
    // parameters `name`, `name=value` or `name="value"` up to '>'.
    MCharset const& ws = whiteSpace();
    startPos = i;
    i = skipSpace(s, i + 1, n);
    const int32_t textStart = i;
    if (i < n && s[i] == '/') {
        closing = true;
        i = skipSpace(s, i + 1, n);
    }
    const int32_t nameStart = i;
    while (i < n && s[i] != '>' && !ws.isInSet(s[i]))
        ++i;
    name = view(s, nameStart, i);
    int32_t dataStart = -1;
    for (;;) {
        i = skipSpace(s, i, n);
        if (i >= n)
            break;
        if (s[i] == '>') {
            type = kTag;
            endPos = i;
            tagText = view(s, textStart, i);
            tagData = view(s, dataStart < 0 ? i : dataStart, i);
            text.setCursor(i + 1);
            return true;
        }
        if (dataStart < 0)
            dataStart = i;
        const int32_t paramStart = i;
        while (i < n && s[i] != '=' && s[i] != '>' && !ws.isInSet(s[i]))
            ++i;
        ParseTagsParam& p = addParam();
        p.name = view(s, paramStart, i);
        i = skipSpace(s, i, n);
        if (i >= n || s[i] != '=')
            continue;
        p.flags |= ParseTagsParam::kHasData;
        i = skipSpace(s, i + 1, n);
        if (i < n && s[i] == '"') {
            p.flags |= ParseTagsParam::kHasParenthesis;
            const int32_t valueStart = i + 1;
            i = scanContent(s, valueStart, n, '"', p.content);
            if (i >= n)
                break;
            p.data = view(s, valueStart, i);
            ++i;
        } else {
            const int32_t valueStart = i;
            while (i < n && s[i] != '>' && !ws.isInSet(s[i])) {
                if (s[i] == '&')
                    p.content |= ParseTagsParam::kEntities;
                ++i;
            }
            p.data = view(s, valueStart, i);
        }
    }
    // The text ended inside the tag: it is dropped.
    resetElement();
    text.setCursor(n);
    return false;
}

bool ParseTags::goNextTag(MCString const& wanted)
{
    while (goNextElem())
        if (type == kTag && strcmpci(name, wanted) == 0)
            return true;
    return false;
}

void ParseTag::init(MCString const& text)
{
    MCNString reader(text);
    tagName = reader.readUntil(whiteSpace());
    reader.readChars(whiteSpace());
    params = MCString(reader.getStartAdr() + reader.getCursor(), reader.strLen() - reader.getCursor());
    goFirstParam();
}

void ParseTag::clear()
{
    tagName.clear();
    params.clear();
    param.clear();
    data.clear();
}

bool ParseTag::goFirstParam()
{
    params.setCursor(0);
    return goNextParam();
}

bool ParseTag::goFirstParam(int32_t n)
{
    params.setCursor(0);
    return goNextParam(n);
}

bool ParseTag::goFirstParam(MCString const& wanted)
{
    params.setCursor(0);
    return goNextParam(wanted);
}

bool ParseTag::goNextParam()
{
    static MCharset const nameEnd = MCharset(whiteSpace()).set('=');
    param.clear();
    data.clear();
    params.readChars(whiteSpace());
    if (params.isEol())
        return false;
    param = params.readUntil(nameEnd);
    if (params.getChr() != '=')
        return true;
    params.cursorForward();
    if (params.getChr() == '"') {
        params.cursorForward();
        data = params.readUntil('"');
        params.cursorForward();
    } else {
        data = params.readUntil(whiteSpace());
    }
    return true;
}

bool ParseTag::goNextParam(int32_t n)
{
    for (; n > 0; --n)
        if (!goNextParam())
            return false;
    return true;
}

bool ParseTag::goNextParam(MCString const& wanted)
{
    while (goNextParam())
        if (strcmpci(param, wanted) == 0)
            return true;
    return false;
}
