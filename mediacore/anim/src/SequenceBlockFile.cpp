/*
 * Reads a sequence from nested typed blocks into an array of items. The path goes from the named
 * "data" block through each "sequence" and its "aktion" blocks to itemOf, which fills one item per
 * "aktion" by way of the kKinds table. The table pairs each field name with a member of the item,
 * so a new field is a table entry and not new code. No actions are made here; the items carry the
 * type names that PlaySequence::appendSequence later compares.
 */
#include "SequenceBlockFile.h"

#include "SequenceText.h"

#include <corelib/MString.h>
#include <corelib/ParseBlocks.h>

namespace {

using Item = PlaySequence::RPlaySequenceItem;

// One field of a kind block: its type and where its data goes.
struct Field {
    const char* type;
    // In the filled table entries exactly one of number and text is set; fillFields writes through
    // number when it is set and otherwise through text.
    int32_t Item::*number;
    MString Item::*text;
};

struct Kind {
    const char* type;
    // Kinds with fewer than four fields leave the rest zeroed, and fillFields skips an entry whose
    // type is null. "move" and "fade" already use all four.
    Field fields[4];
};

const Kind kKinds[] = {
    {"animation",
     {{"track", &Item::animTrack, nullptr}, {"object", nullptr, &Item::animObject}, {"anc", nullptr, &Item::animControlFile}}},
    {"sound", {{"track", &Item::soundTrack, nullptr}, {"wav", nullptr, &Item::soundName}}},
    {"wait", {{"track", &Item::waitTrack, nullptr}, {"sensitivetracks", nullptr, &Item::waitTracks}}},
    {"pause", {{"track", &Item::pauseTrack, nullptr}, {"time", &Item::pauseTime, nullptr}}},
    {"move",
     {{"track", &Item::moveTrack, nullptr},
      {"object", nullptr, &Item::moveObject},
      {"position", nullptr, &Item::movePosition},
      {"time", &Item::moveTime, nullptr}}},
    {"fade",
     {{"track", &Item::fadeTrack, nullptr},
      {"object", nullptr, &Item::fadeObject},
      {"alphavalue", nullptr, &Item::fadeAlpha},
      {"time", &Item::fadeTime, nullptr}}},
    {"command", {{"track", &Item::commandTrack, nullptr}, {"command", nullptr, &Item::commandText}}},
    {"kringel", {{"track", &Item::kringelTrack, nullptr}, {"kringeldata", nullptr, &Item::kringelParameters}}},
};

const Kind* kindOf(MCString const& type)
{
    for (const Kind& kind : kKinds)
        if (strcmpci(type, kind.type) == 0)
            return &kind;
    return nullptr;
}

void fillFields(const Kind& kind, MCString const& data, Item& item)
{
    ParseBlocks blocks(data);
    for (bool more = blocks.goFirstBlock(); more; more = blocks.goNextBlock()) {
        for (const Field& field : kind.fields) {
            if (!field.type || strcmpci(blocks.getActType(), field.type) != 0)
                continue;
            // Takes leading digits only: "250ms" stores 250 and "fast" stores 0. A repeated field
            // block overwrites the earlier value.
            if (field.number)
                item.*field.number = sequence_text::leadingNumber(blocks.getActData());
            else
                item.*field.text = blocks.getActData();
        }
    }
}

PRBasic<Item> itemOf(MCString const& aktion)
{
    PRBasic<Item> item = new Item;
    ParseBlocks blocks(aktion);
    for (bool more = blocks.goFirstBlock(); more; more = blocks.goNextBlock()) {
        if (const Kind* kind = kindOf(blocks.getActType())) {
            fillFields(*kind, blocks.getActData(), *item);
            // With several known kind blocks in one "aktion", the last sets the type, while fields
            // filled by the earlier ones stay in the item. With none, the item keeps its initial
            // type and is still added.
            item->type = blocks.getActType();
        }
    }
    return item;
}

} // namespace

bool parseSequenceBlocks(MCString const& text, MCString const& dataName, ZnArray<Item>& items)
{
    ParseBlocks file(text);
    if (!file.goFirstBlock("data", dataName))
        return false;
    ParseBlocks sequences(file.getActData());
    for (bool more = sequences.goFirstBlock("sequence"); more; more = sequences.goNextBlock("sequence")) {
        // Cleared per "sequence" block, not before the loop, so a "data" block without any
        // "sequence" leaves the items untouched and still answers true.
        items.clearAll();
        ParseBlocks aktions(sequences.getActData());
        for (bool next = aktions.goFirstBlock("aktion"); next; next = aktions.goNextBlock("aktion"))
            items.addTail(itemOf(aktions.getActData()));
    }
    return true;
}

bool readSequenceBlockFile(MCString const& path, MCString const& dataName, ZnArray<Item>& items)
{
    MString text;
    return text.readFile(path) && parseSequenceBlocks(text, dataName, items);
}
