/*
 * Answers the clipboard requests to test, get, set and clear. In mode 0 the system clipboard is
 * read, as a new snapshot on each get; in mode 1 the engine's own list is on the clipboard and is
 * handed back directly. setClipboard enters mode 1 by placing a ClipboardSource there, and the
 * destruction of that source leads through sourceGone back to mode 0. Elements of a snapshot fetch
 * their data only when asked.
 */
#include <mediacore/BehaviourClipboard.h>

#include <mediacore/RootMessages.h>

#include <platform/OleData.h>

#include <cstring>
#include <limits>
#include <memory>

namespace {

// A data object attached to the clipboard, shared by a system list and its
// elements, which may outlive the list.
class ClipboardReader : public RBasic {
public:
    ClipboardReader() { object.AttachClipboard(); }
    ~ClipboardReader() override { object.Release(); }
    COleDataObject object;
};

// An element of a format other programs offer: its data is the locked block
// of that format, read in place until the element goes.
class SystemClipboardElement : public ClipboardElement {
public:
    SystemClipboardElement(ClipboardReader* from, CLIPFORMAT format) : reader(from)
    {
        kind = kClipIn;
        id = format;
    }
    ~SystemClipboardElement() override
    {
        // The file reads the block in place, so it is let go before the block is unlocked and
        // freed.
        file = nullptr;
        if (block) {
            GlobalUnlock(block);
            GlobalFree(block);
        }
    }

protected:
    bool fetchData() override
    {
        if (block || !reader)
            return false;
        HGLOBAL data = reader->object.GetGlobalData(static_cast<CLIPFORMAT>(id));
        if (!data)
            return false;
        // GlobalSize may report more than was asked for at allocation, so the file can be longer
        // than the data put there. Sizes above the int32_t limit are refused because the file
        // takes its length as int32_t.
        const size_t size = GlobalSize(data);
        auto* bytes = static_cast<unsigned char*>(GlobalLock(data));
        if (!bytes || size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
            if (bytes)
                GlobalUnlock(data);
            GlobalFree(data);
            return false;
        }
        block = data;
        file = new RMemFile;
        file->setExternalMemory(bytes, static_cast<int32_t>(size));
        return true;
    }

private:
    PRBasic<ClipboardReader> reader;
    HGLOBAL block = nullptr;
};

// The snapshot of the formats on the system clipboard.
ClipboardList* systemClipboardList()
{
    PRBasic<ClipboardReader> reader(new ClipboardReader);
    PRBasic<ClipboardList> list(new ClipboardList);
    reader->object.BeginEnumFormats();
    FORMATETC format;
    while (reader->object.GetNextFormat(&format))
        list->addElement(new SystemClipboardElement(reader, format.cfFormat));
    return list.handOut();
}

} // namespace

// The engine's list on the clipboard; the clipboard deletes it when another
// program takes over, which tells the behaviour.
class ClipboardSource : public COleDataSource {
public:
    ClipboardSource(BehaviourClipboard* owner, ClipboardList* offered) : behaviour(owner), list(offered) {}
    ~ClipboardSource() override
    {
        if (behaviour)
            behaviour->sourceGone(this);
    }
    // Not a counted reference: the behaviour's destructor sets it to null, so a source that
    // outlives the behaviour does not call into a destroyed object.
    BehaviourClipboard* behaviour;
    PRBasic<ClipboardList> list;
};

BehaviourClipboard::~BehaviourClipboard()
{
    // Flushing leaves the data on the clipboard after the program ends. It may also destroy the
    // source, which clears currentSource through sourceGone, so the pointer is tested only
    // afterwards.
    flushClipboard();
    if (currentSource)
        currentSource->behaviour = nullptr;
}

void BehaviourClipboard::sourceGone(ClipboardSource* source)
{
    // A replaced source reports late: when B replaces A, currentSource is already B by the time A
    // is destroyed, and A's call is ignored. Otherwise currentSource would become null, and the
    // later end of B would go unnoticed and leave mode at 1.
    if (source != currentSource)
        return;
    mode = 0;
    ownList = nullptr;
    currentSource = nullptr;
}

bool BehaviourClipboard::checkClipboardData()
{
    if (mode == 1)
        return ownList && ownList->getSize() > 0;
    if (mode != 0)
        return false;
    COleDataObject object;
    object.AttachClipboard();
    object.BeginEnumFormats();
    FORMATETC format;
    // One format is enough for the answer; no data is fetched.
    const bool any = object.GetNextFormat(&format) != FALSE;
    object.Release();
    return any;
}

ClipboardList* BehaviourClipboard::getClipboard()
{
    if (mode == 1)
        return ownList;
    if (mode == 0)
        return systemClipboardList();
    return nullptr;
}

void BehaviourClipboard::setClipboard(ClipboardList* list)
{
    // Keeps the list alive until ownList takes it, also when it is new and has no other reference,
    // as for the clear request.
    PRBasic<ClipboardList> hold(list);
    auto* source = new ClipboardSource(this, list);
    currentSource = source;
    for (int32_t i = 0; list && i < list->getSize(); ++i) {
        ClipboardElement* e = list->getElement(i);
        if (!e || e->kind != kClipOut)
            continue;
        const auto format = static_cast<CLIPFORMAT>(e->id);
        RMemFile* file = e->file;
        if (!e->dataPresent || !file) {
            source->DelayRenderData(format);
            continue;
        }
        const auto size = static_cast<size_t>(file->getLength());
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        void* data = block ? GlobalLock(block) : nullptr;
        if (!data) {
            if (block)
                GlobalFree(block);
            source->DelayRenderData(format);
            continue;
        }
        // An empty file may have no memory, and memcpy must not be given a null pointer even for 0
        // bytes.
        if (size)
            std::memcpy(data, file->getMemPtr(), size);
        GlobalUnlock(block);
        // The source owns the block from here on, so it is not freed in this method.
        source->CacheGlobalData(format, block);
    }
    source->SetClipboard();
    ownList = list;
    mode = 1;
}

void BehaviourClipboard::flushClipboard()
{
    // In mode 0 the clipboard holds nothing of the engine's, so there is nothing to flush.
    if (mode == 1)
        COleDataSource::FlushClipboard();
}

bool BehaviourClipboard::cbBehaviourA(int32_t& result, uint32_t id, RBasic* param, void*)
{
    switch (id) {
    case kMsgHasClipboardData:
        result = checkClipboardData() ? 1 : 0;
        return true;
    case kMsgGetClipboard:
        if (auto* request = static_cast<ClipboardRequestNotify*>(param))
            request->list = getClipboard();
        result = 0;
        return true;
    case kMsgSetClipboard:
        // A null record sets a null list: the new source offers no formats, mode becomes 1 and
        // checkClipboardData then answers false.
        setClipboard(param ? static_cast<ClipboardRequestNotify*>(param)->list : nullptr);
        result = 0;
        return true;
    case kMsgClearClipboard:
        setClipboard(new ClipboardList);
        result = 0;
        return true;
    default:
        return false;
    }
}
