// Feeds outside bytes to the metafile player as the image loader does: a
// placeable Windows metafile (its records after the 22-byte key header), an
// enhanced metafile (" EMF" at 40) or a plain Windows metafile, played into
// a small colour DIB and a small grey alpha DIB. Nothing may be read or
// written outside the bytes and the DIBs.

#include "../platform/tests/GdiTestSupport.h"

#include <platform/Gdi.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;

uint32_t u32At(const uint8_t* data, size_t size, size_t offset)
{
    uint32_t value = 0;
    if (offset + 4 <= size)
        std::memcpy(&value, data + offset, 4);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    // A copy of exactly `size` bytes, so reading past them is caught.
    const std::vector<uint8_t> bytes(data, data + size);
    HENHMETAFILE metafile = nullptr;
    if (u32At(bytes.data(), size, 0) == 0x9AC6CDD7 && u32At(bytes.data(), size, 22) == 0x00090001)
        metafile = SetWinMetaFileBits(static_cast<UINT>(size - 22), bytes.data() + 22, nullptr, nullptr);
    else if (u32At(bytes.data(), size, 40) == 0x464D4520)
        metafile = SetEnhMetaFileBits(static_cast<UINT>(size), bytes.data());
    else
        metafile = SetWinMetaFileBits(static_cast<UINT>(size), bytes.data(), nullptr, nullptr);
    if (metafile == nullptr)
        return 0;
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(metafile, sizeof header, &header);
    static TestDib colour(kWidth, kHeight, 16);
    static TestDib alpha(kWidth, kHeight, 8);
    const RECT rect{0, 0, kWidth, kHeight};
    PlayEnhMetaFile(colour.dc(), metafile, &rect);
    PlayEnhMetaFile(alpha.dc(), metafile, &rect);
    DeleteEnhMetaFile(metafile);
    return 0;
}
