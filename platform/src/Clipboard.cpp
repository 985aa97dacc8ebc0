#include "ClipboardRelay.h"
#include "ThreadQueue.h"
#include "WindowBackend.h"

#include <platform/MessageQueue.h>
#include <platform/Thread.h>

#include <cstring>
#include <mutex>

namespace platform::detail {
namespace {

// The source on the clipboard, the thread that set it, and a number that
// tells a loss of this source from one of an earlier source.
struct Owner {
    std::mutex mutex;
    COleDataSource* source = nullptr;
    DWORD thread = 0;
    WPARAM generation = 0;
};

Owner& owner()
{
    static Owner instance;
    return instance;
}

// Takes the source off the clipboard without deleting it.
COleDataSource* detachSource(WPARAM generation, bool anyGeneration)
{
    Owner& o = owner();
    std::lock_guard<std::mutex> guard(o.mutex);
    if (!o.source || (!anyGeneration && generation != o.generation))
        return nullptr;
    COleDataSource* source = o.source;
    o.source = nullptr;
    return source;
}

std::string blockBytes(HGLOBAL block)
{
    const size_t size = GlobalSize(block);
    const void* data = GlobalLock(block);
    std::string bytes;
    if (data)
        bytes.assign(static_cast<const char*>(data), size);
    GlobalUnlock(block);
    return bytes;
}

} // namespace

void clipboardTakenByOther()
{
    Owner& o = owner();
    std::lock_guard<std::mutex> guard(o.mutex);
    if (o.source)
        PostThreadMessage(o.thread, kClipboardLostMessage, o.generation, 0);
}

bool takeClipboardLoss(const MSG& msg)
{
    if (msg.hwnd != nullptr || msg.message != kClipboardLostMessage)
        return false;
    delete detachSource(msg.wParam, false);
    return true;
}

} // namespace platform::detail

using platform::detail::ClipboardFormat;
using platform::detail::ClipboardFormats;

COleDataSource::~COleDataSource()
{
    {
        platform::detail::Owner& o = platform::detail::owner();
        std::lock_guard<std::mutex> guard(o.mutex);
        if (o.source == this)
            o.source = nullptr;
    }
    for (const Entry& entry : m_entries)
        if (entry.block)
            GlobalFree(entry.block);
}

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block)
{
    m_entries.push_back(Entry{format, block});
}

void COleDataSource::DelayRenderData(CLIPFORMAT format)
{
    m_entries.push_back(Entry{format, nullptr});
}

void COleDataSource::SetClipboard()
{
    ClipboardFormats formats;
    for (const Entry& entry : m_entries) {
        ClipboardFormat f;
        f.format = entry.format;
        f.hasData = entry.block != nullptr;
        if (entry.block)
            f.bytes = platform::detail::blockBytes(entry.block);
        formats.push_back(std::move(f));
    }
    // The loss of ownership comes as a message: the thread needs a queue.
    platform::detail::currentQueue();
    COleDataSource* previous = nullptr;
    {
        platform::detail::Owner& o = platform::detail::owner();
        std::lock_guard<std::mutex> guard(o.mutex);
        previous = o.source == this ? nullptr : o.source;
        o.source = this;
        o.thread = GetCurrentThreadId();
        ++o.generation;
    }
    platform::detail::windowBackend().clipboardOffer(formats);
    delete previous;
}

void COleDataSource::FlushClipboard()
{
    delete platform::detail::detachSource(0, true);
}

BOOL COleDataObject::AttachClipboard()
{
    m_attached = true;
    m_formats.clear();
    m_next = 0;
    return TRUE;
}

void COleDataObject::BeginEnumFormats()
{
    m_formats.clear();
    m_next = 0;
    if (!m_attached)
        return;
    for (const ClipboardFormat& f : platform::detail::windowBackend().clipboardRead())
        m_formats.push_back(f.format);
}

BOOL COleDataObject::GetNextFormat(FORMATETC* format)
{
    if (m_next >= m_formats.size())
        return FALSE;
    if (format)
        format->cfFormat = m_formats[m_next];
    ++m_next;
    return TRUE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format)
{
    if (!m_attached)
        return nullptr;
    for (const ClipboardFormat& f : platform::detail::windowBackend().clipboardRead()) {
        if (f.format != format || !f.hasData)
            continue;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, f.bytes.size());
        if (!block)
            return nullptr;
        if (void* data = GlobalLock(block)) {
            if (!f.bytes.empty())
                std::memcpy(data, f.bytes.data(), f.bytes.size());
            GlobalUnlock(block);
        }
        return block;
    }
    return nullptr;
}

void COleDataObject::Release()
{
    m_attached = false;
    m_formats.clear();
    m_next = 0;
}

namespace platform {

bool takeClipboardAsForeignOwner(const std::vector<std::pair<CLIPFORMAT, std::string>>& formats,
                                 const std::vector<CLIPFORMAT>& announced)
{
    detail::ClipboardFormats content;
    for (const auto& [format, bytes] : formats)
        content.push_back(detail::ClipboardFormat{format, true, bytes});
    for (CLIPFORMAT format : announced)
        content.push_back(detail::ClipboardFormat{format, false, {}});
    return detail::windowBackend().clipboardTakeForeign(content);
}

} // namespace platform
