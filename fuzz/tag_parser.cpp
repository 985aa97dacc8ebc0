// Feeds outside text to the block and tag readers: ParseBlocks, ParseTagBlocks,
// ParseTags (with every parameter's decoded value) and ParseTag. Every view a
// reader hands out must lie inside the text.

#include <corelib/ParseBlocks.h>
#include <corelib/ParseTags.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The text under test as a start and a length. It owns nothing, so the buffer behind it must
// outlive every check.
struct Text {
    char const* begin;
    int32_t size;

    void check(MCString const& view) const
    {
        // An empty view passes wherever it points, since no byte can be read through it.
        if (view.strLen() == 0)
            return;
        // A view may end exactly at the end of the text: with size 10, start 4 and length 6 pass,
        // length 7 aborts.
        if (view.strLen() < 0 || view.getStartAdr() < begin || view.getStartAdr() + view.strLen() > begin + size)
            std::abort();
    }
};

template <class Walker>
void walkBlocks(Text const& text, MCString const& input)
{
    Walker walker(input);
    int32_t blocks = 0;
    for (bool ok = walker.goFirstBlock(); ok; ok = walker.goNextBlock()) {
        text.check(walker.getActType());
        text.check(walker.getActName());
        text.check(walker.getActData());
        // More blocks than bytes means the walker no longer advances, so this also ends an endless
        // loop.
        if (++blocks > text.size)
            std::abort();
    }
    // Searches again with the type and name the walk left behind; the result is ignored, only the
    // reads matter.
    walker.goFirstBlock(walker.getActType(), walker.getActName());
}

void walkTags(Text const& text, MCString const& input)
{
    ParseTags tags(input);
    int32_t elements = 0;
    int32_t lastEnd = -1;
    for (bool ok = tags.getType() != ParseTags::kNone; ok; ok = tags.goNextElem()) {
        // End positions are inclusive and elements may not overlap: after one at 0 to 4, the next
        // starts at 5 or later.
        if (tags.getStartPos() <= lastEnd || tags.getEndPos() < tags.getStartPos() || tags.getEndPos() >= text.size)
            std::abort();
        lastEnd = tags.getEndPos();
        text.check(tags.getName());
        text.check(tags.getTagText());
        text.check(tags.getTagData());
        for (int32_t i = 0; i < tags.getNumParam(); ++i) {
            ParseTagsParam* p = tags.getParam(i);
            text.check(p->getName());
            text.check(p->getData());
            p->getConvertedData();
        }
        // The tag's own text is parsed a second time, and those views must still point into the
        // whole input.
        if (tags.getType() == ParseTags::kTag) {
            ParseTag tag(tags.getTagText());
            for (bool more = tag.goFirstParam(); more; more = tag.goNextParam()) {
                text.check(tag.getActParam());
                text.check(tag.getActData());
            }
        }
        if (++elements > text.size)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    // A copy of exactly `size` bytes, so reading past the text is caught.
    std::vector<char> bytes(data, data + size);
    const Text text{bytes.data(), static_cast<int32_t>(size)};
    const MCString input(bytes.data(), text.size);
    walkBlocks<ParseBlocks>(text, input);
    walkBlocks<ParseTagBlocks>(text, input);
    walkTags(text, input);
    return 0;
}
