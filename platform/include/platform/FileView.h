// A read-only view of an open file: a shared mapping of its first bytes, so
// bytes written through any handle show in it at once. The owner of the view
// keeps the file open while it maps it, and reads only bytes the file holds:
// a mapped byte past the file's end (the view may reach beyond it, to serve
// the file's growth) must not be touched until the file has grown over it.
// A file that another process cuts shorter while it is mapped makes such
// reads fault; the engine's own handles cannot, as the share modes forbid
// emptying a file someone holds. One thread at a time.
#pragma once

#include <platform/WinTypes.h>

#include <cstddef>
#include <cstdint>

namespace platform {

class FileView {
public:
    FileView() = default;
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;
    ~FileView() { unmap(); }

    // Maps the first `size` bytes of `file` (a disk file open for reading),
    // in place of what was mapped before. False, and empty, on failure.
    bool map(HANDLE file, size_t size);
    void unmap();

    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }

private:
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

} // namespace platform
