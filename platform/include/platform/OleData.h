// OLE-shaped data transfer: COleDataObject reads data another party offers
// (the files of a drop, or the system clipboard after AttachClipboard);
// COleDataSource offers the engine's data on the clipboard. After
// SetClipboard the clipboard owns the source: it is deleted when another
// owner takes the clipboard (on the thread that set it, when that thread
// dispatches its messages) or when a later source replaces it. Clipboard
// text is Windows-1252; the back-end converts at its edge. Sources and
// objects belong to the thread that made them.
#pragma once

#include <platform/CObject.h>
#include <platform/GlobalMemory.h>
#include <platform/WinTypes.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using CLIPFORMAT = uint16_t;
constexpr CLIPFORMAT CF_TEXT = 1;

// One entry of a format enumeration; only the format is filled.
struct FORMATETC {
    CLIPFORMAT cfFormat = 0;
};

class COleDataObject {
public:
    COleDataObject() = default;
    explicit COleDataObject(std::vector<std::string> files) : m_files(std::move(files)) {}
    ~COleDataObject() { Release(); }
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // The dropped files in Windows form, Windows-1252.
    const std::vector<std::string>& files() const { return m_files; }

    // Reads the system clipboard from now on.
    BOOL AttachClipboard();
    // Takes a snapshot of the formats on the clipboard for GetNextFormat.
    void BeginEnumFormats();
    BOOL GetNextFormat(FORMATETC* format);
    // A new block with a copy of the format's data (the caller frees it);
    // null when the format is absent or announced without data.
    HGLOBAL GetGlobalData(CLIPFORMAT format);
    // Detaches from the clipboard.
    void Release();

private:
    std::vector<std::string> m_files;
    bool m_attached = false;
    std::vector<CLIPFORMAT> m_formats;
    size_t m_next = 0;
};

class COleDataSource : public CObject {
public:
    COleDataSource() = default;
    ~COleDataSource() override;
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Offers the block's bytes in the format; the source takes the block.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL block);
    // Announces the format without data.
    void DelayRenderData(CLIPFORMAT format);
    // Puts the source on the clipboard, which owns it from now on.
    void SetClipboard();
    // Hands the data of the source on the clipboard to the clipboard itself
    // and deletes that source. The SDL back-end keeps only the text, for as
    // long as the process runs or a clipboard manager copies it.
    static void FlushClipboard();

private:
    struct Entry {
        CLIPFORMAT format;
        HGLOBAL block;  // null for a delayed format
    };
    std::vector<Entry> m_entries;
};

namespace platform {

// Headless only: another program takes the clipboard with these formats
// (data, or none for an announced format). The engine's source, if any,
// is deleted when its thread next dispatches messages. False on a back-end
// without a simulated owner.
bool takeClipboardAsForeignOwner(const std::vector<std::pair<CLIPFORMAT, std::string>>& formats,
                                 const std::vector<CLIPFORMAT>& announced = {});

} // namespace platform
