// Tiny DIB sections selected into memory DCs, for the mini-GDI's tests.
#pragma once

#include <platform/Gdi.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

// A memory DC with a DIB of `width` x `height`: 16-bit 5-5-5, or 8-bit with
// the grey palette (entry i is (i, i, i)).
class TestDib {
public:
    TestDib(int width, int height, int bitCount) : m_width(width), m_height(height), m_bitCount(bitCount)
    {
        // The palette has to follow the header directly in memory, so both are built in one block
        // and passed as a BITMAPINFO.
        std::vector<uint8_t> block(sizeof(BITMAPV4HEADER) + 256 * sizeof(RGBQUAD), 0);
        BITMAPV4HEADER header{};
        header.bV4Size = sizeof header;
        header.bV4Width = width;
        // A negative height makes the DIB top-down: row 0 comes first in memory, which pixel()
        // relies on.
        header.bV4Height = -height;
        header.bV4Planes = 1;
        header.bV4BitCount = static_cast<WORD>(bitCount);
        header.bV4V4Compression = BI_RGB;
        std::memcpy(block.data(), &header, sizeof header);
        // A 16-bit DIB skips the loop and leaves the table zeroed.
        for (int i = 0; i < 256 && bitCount == 8; ++i) {
            const RGBQUAD grey{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
            std::memcpy(block.data() + sizeof header + i * sizeof grey, &grey, sizeof grey);
        }
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, reinterpret_cast<const BITMAPINFO*>(block.data()), DIB_RGB_COLORS,
                                    reinterpret_cast<void**>(&m_bits), nullptr, 0);
        DIBSECTION ds{};
        GetObject(m_bitmap, sizeof ds, &ds);
        // The stride is read back, since rows are padded: three 16-bit pixels take 8 bytes, not 6.
        m_stride = ds.dsBm.bmWidthBytes;
        m_previous = SelectObject(m_dc, m_bitmap);
    }
    ~TestDib()
    {
        // The order matters: a bitmap should not be deleted while a DC has it selected, and the DC
        // has to exist to deselect it.
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // A copy would delete the same handles a second time.
    TestDib(const TestDib&) = delete;
    TestDib& operator=(const TestDib&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Returns the palette index for 8 bits, or the 5-5-5 word, low byte first. Coordinates are not
    // checked, so callers must stay inside the bitmap.
    uint32_t pixel(int x, int y) const
    {
        const uint8_t* line = m_bits + y * m_stride;
        if (m_bitCount == 8)
            return line[x];
        return static_cast<uint32_t>(line[2 * x] | (line[2 * x + 1] << 8));
    }
    // The pixels that are not 0.
    std::set<std::pair<int, int>> touched() const
    {
        std::set<std::pair<int, int>> set;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (pixel(x, y) != 0)
                    set.insert({x, y});
        return set;
    }
    // Clears the row padding as well as the pixels.
    void clear() { std::memset(m_bits, 0, static_cast<size_t>(m_stride) * static_cast<size_t>(m_height)); }

private:
    int m_width;
    int m_height;
    int m_bitCount;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    // Points into memory that belongs to m_bitmap, so it ends with that handle.
    uint8_t* m_bits = nullptr;
    int m_stride = 0;
};

// Selects a new object into a DC for one scope and deletes it afterwards.
class Selected {
public:
    // Takes over the object: callers pass a fresh pen or brush and keep no handle to delete.
    Selected(HDC dc, HGDIOBJ object) : m_dc(dc), m_object(object), m_previous(SelectObject(dc, object)) {}
    ~Selected()
    {
        // Puts the old object back first, so that the one being deleted is no longer in use.
        SelectObject(m_dc, m_previous);
        DeleteObject(m_object);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_object;
    HGDIOBJ m_previous;
};
