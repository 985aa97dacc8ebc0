#include <mediacore/RPalette.h>

#include "StdPalettes.h"

#include <algorithm>

RPalette::RPalette(uint32_t entryCount, const PalEntry* source, bool alpha)
    : count(entryCount), alphaUsed(alpha), entries(std::make_unique<PalEntry[]>(entryCount))
{
    if (entryCount > 0)
        std::copy(source, source + entryCount, entries.get());
}

bool RPalette::isIdentical(uint32_t otherCount, const PalEntry* otherEntries, bool otherAlphaUsed) const
{
    if (otherCount != count || otherAlphaUsed != alphaUsed)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const PalEntry& a = entries[i];
        const PalEntry& b = otherEntries[i];
        if (a.red != b.red || a.green != b.green || a.blue != b.blue || (alphaUsed && a.flags != b.flags))
            return false;
    }
    return true;
}

PRBasic<RPalette> LstRPalette::getPalette(uint32_t count, const PalEntry* entries, bool alphaUsed)
{
    RDListIterator<RPalette> it(this);
    for (RPalette* p = it.goFirst(); p; p = it.goNext()) {
        if (p->isIdentical(count, entries, alphaUsed))
            return PRBasic<RPalette>(p);
    }
    // The holder takes the caller's reference before the list links the
    // palette, so the list's own reference is never the last one.
    PRBasic<RPalette> fresh(new RPalette(count, entries, alphaUsed));
    it.addTail(fresh);
    // The list keeps no palette alive: its reference is given back at once,
    // and the palette's destructor unlinks it when the last holder goes.
    fresh->release();
    return fresh;
}

LstRPalette::~LstRPalette()
{
    // Unlinking drops a list reference, which this list gave back when it
    // linked the palette: take it again first.
    for (RDListElem* e = getFirst(); e && e->isLinked(); e = e->getNext())
        e->addRef();
    removeAll();
}

PRBasic<RPalette> LstRPalette::getStdPalette(uint16_t id)
{
    if (id == 1 || id == 2)
        return getPalette(256, stdPaletteEntries(id), false);
    if (id != 0)
        WMSG("(LstRPalette::getStdPalette) unknown standard palette %d", id);
    return PRBasic<RPalette>();
}

StRBasic<LstRPalette> globalPalettes;
