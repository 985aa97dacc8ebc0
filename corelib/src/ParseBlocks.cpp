#include <corelib/ParseBlocks.h>

#include <corelib/MCharset.h>

namespace {

MCharset const& whiteSpace() { return MCharset::getSet(16); }

MCString trimmed(MCString s)
{
    s.removeHead(whiteSpace());
    s.removeTail(whiteSpace());
    return s;
}

MCString rest(MCNString const& s)
{
    return MCString(s.getStartAdr() + s.getCursor(), s.strLen() - s.getCursor());
}

// Splits "type = name" at its first '=' outside braces; false without '='.
bool splitHead(MCString const& head, MCString& type, MCString& name)
{
    MCNString reader(head);
    const MCString before = reader.readUntil('=', '{', '}');
    if (reader.isEol())
        return false;
    reader.cursorForward();
    type = trimmed(before);
    name = trimmed(rest(reader));
    return true;
}

} // namespace

void ParseBlocks::init(MCString const& newText)
{
    text = newText;
    goFirstBlock();
}

void ParseBlocks::clear()
{
    text.clear();
    clearBlock();
}

bool ParseBlocks::readBlock()
{
    text.readChars(whiteSpace());
    if (text.isEol() || text.getChr() != '{')
        return false;
    char const* s = text.getStartAdr();
    const int32_t n = text.strLen();
    const int32_t start = text.getCursor() + 1;
    int32_t depth = 1;
    for (int32_t i = start; i < n; ++i) {
        if (s[i] == '{') {
            ++depth;
        } else if (s[i] == '}' && --depth == 0) {
            split(MCString(s + start, i - start));
            text.setCursor(i + 1);
            return true;
        }
    }
    text.setCursor(n);
    return false;
}

// "head : data" at the first ':' outside braces, the head being
// "type = name" or "type"; without ':' the content is "type = name" or data.
void ParseBlocks::split(MCString const& content)
{
    MCNString reader(content);
    const MCString head = reader.readUntil(':', '{', '}');
    if (!reader.isEol()) {
        reader.cursorForward();
        data = trimmed(rest(reader));
        if (!splitHead(head, type, name))
            type = trimmed(head);
    } else if (!splitHead(content, type, name)) {
        data = trimmed(content);
    }
}

void ParseTagBlocks::init(MCString const& newText)
{
    text = newText;
    tags.init(newText);
    goFirstBlock();
}

void ParseTagBlocks::clear()
{
    text.clear();
    tags.clear();
    clearBlock();
}

bool ParseTagBlocks::readBlock()
{
    while (tags.getType() != ParseTags::kTag || tags.isClosing())
        if (!tags.goNextElem())
            return false;
    const MCString blockType = tags.getName();
    MCString blockName;
    for (int32_t i = 0; i < tags.getNumParam(); ++i) {
        ParseTagsParam* p = tags.getParam(i);
        if (strcmpci(p->getName(), "NAME") == 0)
            blockName = p->getData();
    }
    const int32_t start = tags.getEndPos() + 1;
    int32_t depth = 1;
    while (tags.goNextElem()) {
        if (tags.getType() != ParseTags::kTag || strcmpci(tags.getName(), blockType) != 0)
            continue;
        depth += tags.isClosing() ? -1 : 1;
        if (depth == 0) {
            const int32_t end = tags.getStartPos();
            type = blockType;
            name = blockName;
            data = end > start ? MCString(text.getStartAdr() + start, end - start) : MCString();
            tags.goNextElem();
            return true;
        }
    }
    return false;
}
