/*
 * Keeps clipboard or drag data as elements that are either external, known by a format number, or
 * internal, known by a number or a name and holding an object or a memory file. The getters check
 * the kind first, log a wrong one and return an empty result. Data not yet present is fetched on
 * first use. The list searches return the first match or null.
 */
#include <mediacore/ClipboardList.h>

#include <corelib/MCString.h>

namespace {

constexpr int32_t kFormatText = 1;  // CF_TEXT
constexpr int32_t kIdNamed = 1;

} // namespace

void ClipboardElement::setText(const MCString& text)
{
    kind = kClipOut;
    id = kFormatText;
    dataPresent = true;
    object = nullptr;
    // A new file replaces the earlier one, so no older content is left behind the text.
    file = new RMemFile;
    MString(text).writeString(file);
}

// Both members are assigned, and the callers pass null for the one they do not use. Setting an
// object therefore drops an earlier file, and the other way round.
void ClipboardElement::setInternalData(RBasic* value, RMemFile* memory)
{
    kind = kClipInternal;
    dataPresent = true;
    object = value;
    file = memory;
}

void ClipboardElement::setInternal(int32_t elementId, RBasic* value)
{
    id = elementId;
    name = "";
    setInternalData(value, nullptr);
}

void ClipboardElement::setInternal(int32_t elementId, RMemFile* memory)
{
    id = elementId;
    name = "";
    setInternalData(nullptr, memory);
}

void ClipboardElement::setInternal(const MCString& elementName, RBasic* value)
{
    // Named elements share this one id and are told apart by name, which is why the search by name
    // checks both.
    id = kIdNamed;
    name = elementName;
    setInternalData(value, nullptr);
}

void ClipboardElement::setInternal(const MCString& elementName, RMemFile* memory)
{
    id = kIdNamed;
    name = elementName;
    setInternalData(nullptr, memory);
}

MString ClipboardElement::getText()
{
    MString text;
    if ((kind != kClipOut && kind != kClipIn) || id != kFormatText) {
        EMSG("ClipboardElement::getText called on non-text-clipboard element");
        return text;
    }
    // A failed fetch leaves dataPresent false, so the next call tries again.
    if (!dataPresent)
        dataPresent = fetchData();
    if (!dataPresent || !file)
        return text;
    // The text ends at a NUL or at the data's end, whichever comes first.
    file->goStart();
    text.readString(file);
    return text;
}

RBasic* ClipboardElement::getInternalPtr()
{
    if (kind != kClipInternal) {
        EMSG("ClipboardElement::getInternalPtr called on non-internal element");
        return nullptr;
    }
    if (!dataPresent)
        dataPresent = fetchData();
    // The element keeps its own hold on the object. The result is null when the data is a memory
    // file.
    return object;
}

IFile* ClipboardElement::getInternalFile()
{
    if (kind != kClipInternal) {
        EMSG("ClipboardElement::getInternalFile called on non-internal element");
        return nullptr;
    }
    if (!dataPresent)
        dataPresent = fetchData();
    // Rewinds on every call, so a caller reads from the start. The position is shared, and a
    // second call moves it for an earlier caller too.
    if (file)
        file->goStart();
    return file;
}

template <class Match>
ClipboardElement* ClipboardList::findFirst(Match match)
{
    for (int32_t i = 0; i < elements.getSize(); ++i) {
        ClipboardElement* e = elements.getElemAt(i);
        // Null entries are skipped, so the match functions can take a reference.
        if (e && match(*e))
            return e;
    }
    return nullptr;
}

ClipboardElement* ClipboardList::findExternalElement(int32_t format)
{
    return findFirst([&](const ClipboardElement& e) { return (e.kind == kClipOut || e.kind == kClipIn) && e.id == format; });
}

ClipboardElement* ClipboardList::findInternalElement(int32_t elementId)
{
    return findFirst([&](const ClipboardElement& e) { return e.kind == kClipInternal && e.id == elementId; });
}

ClipboardElement* ClipboardList::findInternalElement(const MCString& elementName)
{
    return findFirst([&](const ClipboardElement& e) {
        // strcmp makes the comparison of names case-sensitive.
        return e.kind == kClipInternal && e.id == kIdNamed && strcmp(e.name, elementName) == 0;
    });
}

void ClipboardList::debugOut()
{
    DMSG("ClipboardList - %d entries\n", elements.getSize());
    for (int32_t i = 0; i < elements.getSize(); ++i) {
        ClipboardElement* e = elements.getElemAt(i);
        DMSG("    %d: ", i);
        // Null entries are printed as well, so the numbers shown match the positions in the list.
        // An element made by setText appears as [OUT] 0x0001.
        if (!e || e->kind == kClipIllegal)
            DMSG("[ILLEGAL]\n");
        else if (e->kind == kClipInternal)
            DMSG("[INTERN] %d '%s'\n", e->id, e->name.getStrPtr());
        else
            DMSG(e->kind == kClipOut ? "[OUT] 0x%04x\n" : "[IN] 0x%04x\n", static_cast<unsigned>(e->id));
    }
}
