// A bounds-checked little-endian reader over metafile bytes: every read
// either succeeds whole or fails and leaves the cursor where it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform::detail {

class ByteCursor {
public:
    ByteCursor(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t left() const { return m_size - m_pos; }
    size_t position() const { return m_pos; }
    const uint8_t* here() const { return m_data + m_pos; }

    bool u8(uint8_t& out) { return take(&out, 1); }
    bool u16(uint16_t& out) { return take(&out, 2); }
    bool i16(int16_t& out) { return take(&out, 2); }
    bool u32(uint32_t& out) { return take(&out, 4); }
    bool i32(int32_t& out) { return take(&out, 4); }
    bool skip(size_t n)
    {
        if (n > left())
            return false;
        m_pos += n;
        return true;
    }
    // A cursor over the next n bytes (empty when fewer are left); this one moves past them.
    ByteCursor sub(size_t n)
    {
        if (n > left())
            return ByteCursor(m_data, 0);
        ByteCursor child(m_data + m_pos, n);
        m_pos += n;
        return child;
    }

private:
    bool take(void* out, size_t n)
    {
        if (n > left())
            return false;
        std::memcpy(out, m_data + m_pos, n);  // the engine runs on little-endian machines only
        m_pos += n;
        return true;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace platform::detail
