// Readers of tagged text: ParseTags splits markup into text and tag elements
// with their parameters (the tokenizer of the markup reader), ParseTag splits
// the inside of one tag into its name and parameters.
//
// Both keep only views into the text they are given, so the text must outlive
// them. The text is outside data: every read stays inside it, and a tag cut
// off at the end of the text is not delivered. One object serves one thread.
// White space is character set 16 (space, '\r', '\n', '\t').
#pragma once

#include <corelib/MCString.h>
#include <corelib/MString.h>

#include <cstdint>
#include <memory>
#include <vector>

// One parameter of a tag, or the text of a text element. Owned by its
// ParseTags and valid until the tokenizer reads the next element.
class ParseTagsParam {
public:
    MCString getName() const { return name; }
    // The value as written, without its surrounding quotes.
    MCString getData() const { return data; }
    // The value with its entities decoded when it holds a '&' (decoded once
    // and kept), else the value as written.
    MCString getConvertedData();

    bool hasData() const { return (flags & kHasData) != 0; }
    bool hasParenthesis() const { return (flags & kHasParenthesis) != 0; }
    bool containsEntities() const { return (content & kEntities) != 0; }
    bool containsWhitespace() const { return (content & kWhitespace) != 0; }
    bool containsMultispace() const { return (content & kMultispace) != 0; }

    static constexpr uint8_t kHasData = 1;
    static constexpr uint8_t kHasParenthesis = 2;
    static constexpr uint8_t kEntities = 1;
    static constexpr uint8_t kWhitespace = 2;
    static constexpr uint8_t kMultispace = 4;

private:
    friend class ParseTags;
    void reset();

    MCString name;
    MCString data;
    uint8_t flags = 0;
    uint8_t content = 0;
    bool converted = false;
    MString convertedData;
};

class ParseTags {
public:
    ParseTags() = default;
    explicit ParseTags(MCString const& text) { init(text); }
    ParseTags(ParseTags const&) = delete;
    ParseTags& operator=(ParseTags const&) = delete;

    // Takes the text and goes to its first element.
    void init(MCString const& text);
    void clear();

    bool goFirstElem();
    // Reads the next element; false at the end of the text.
    bool goNextElem();
    // Goes on to the next tag element, opening or closing, whose name equals
    // `name` ignoring case.
    bool goNextTag(MCString const& name);

    // 0 tag, 1 text, -1 none.
    int32_t getType() const { return type; }
    bool isClosing() const { return closing; }
    MCString getName() const { return name; }
    // The inside of the tag from its first non-blank character (a closing
    // tag's '/' included) to before '>'.
    MCString getTagText() const { return tagText; }
    // From the first parameter to before '>', as written.
    MCString getTagData() const { return tagData; }
    int32_t getNumParam() const { return numParams; }
    // Parameter i of the current element, or null outside 0 .. getNumParam()-1.
    ParseTagsParam* getParam(int32_t i) const;
    // The element's first and last positions in the text (inclusive).
    int32_t getStartPos() const { return startPos; }
    int32_t getEndPos() const { return endPos; }

    static constexpr int32_t kTag = 0;
    static constexpr int32_t kText = 1;
    static constexpr int32_t kNone = -1;

private:
    void resetElement();
    ParseTagsParam& addParam();

    MCNString text;
    int32_t type = kNone;
    bool closing = false;
    MCString name;
    MCString tagText;
    MCString tagData;
    int32_t startPos = 0;
    int32_t endPos = -1;
    int32_t numParams = 0;
    // Reused from element to element; grows to the most parameters seen.
    std::vector<std::unique_ptr<ParseTagsParam>> params;
};

// The name and parameters of one tag's inside, such as `img src="a.png" w=3`.
class ParseTag {
public:
    ParseTag() = default;
    explicit ParseTag(MCString const& text) { init(text); }

    // The name is read up to the first white space; the rest, after white
    // space, is the parameter text. Goes to the first parameter.
    void init(MCString const& text);
    void clear();

    MCString getTagName() const { return tagName; }
    MCString getActParam() const { return param; }
    MCString getActData() const { return data; }

    bool goFirstParam();
    bool goFirstParam(int32_t n);
    bool goFirstParam(MCString const& name);
    // Reads the next `name`, `name=value` or `name="value"`; false at the end.
    bool goNextParam();
    bool goNextParam(int32_t n);
    // Reads parameters until one whose name equals `name` ignoring case.
    bool goNextParam(MCString const& name);

private:
    MCString tagName;
    MCNString params;
    MCString param;
    MCString data;
};
