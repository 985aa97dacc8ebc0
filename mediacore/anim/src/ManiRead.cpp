// The pictures of the old animation form "MANI". The form does not say how
// its objects and clips follow the pictures, so after them the load is
// refused, leaving the pictures in the pool.
#include <mediacore/MemAnimation.h>

#include "AniChunks.h"

#include <vaultfs/RiffFile.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace anim_detail;

namespace {

constexpr uint32_t kPictureHead = 10;
// A picture larger than this many pixels per stored byte is refused, so a
// few bytes cannot demand a huge image; a picture without lines still counts
// one line, as its width alone sizes the conversion's line buffer.
constexpr uint64_t kPixelsPerByte = 64;

bool readChunk(RiffFile& riff, const char* id, std::vector<uint8_t>& out)
{
    if (!riff.goHead(MCString(id)))
        return false;
    out.resize(static_cast<size_t>(riff.getLength()));
    return out.empty() || (riff.goPos(0, 0) && riff.read(out.data(), static_cast<int32_t>(out.size())));
}

bool le32(const std::vector<uint8_t>& bytes, size_t at, uint32_t& out)
{
    if (at > bytes.size() || bytes.size() - at < 4)
        return false;
    out = uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
          uint32_t{bytes[at + 3]} << 24;
    return true;
}

// One picture: width and height at `offset` in the body, from 10 bytes on
// its line table (offsets from the picture's start) and its packed lines.
PRBasic<RBitmap> picture(const std::vector<uint8_t>& body, uint32_t offset, uint32_t length, const MCString& name)
{
    uint32_t width = 0, height = 0;
    if (length < kPictureHead || uint64_t{offset} + length > body.size() || !le32(body, offset, width) ||
        !le32(body, size_t{offset} + 4, height) || width > 0x7FFFFFFF || height > 0x7FFFFFFF ||
        uint64_t{width} * std::max(height, 1u) > uint64_t{length} * kPixelsPerByte)
        return nullptr;
    const uint32_t size = length - kPictureHead;
    const uint64_t tableBytes = uint64_t{2} * height * sizeof(uint32_t);
    if (tableBytes > size)
        return nullptr;
    PRBasic<RBitmap> bitmap = new RBitmap;
    GfxFormat format;
    format.setStdGfxFormat(11);
    format.setStruct(2, 2, 0, 1);
    format.setAlign(1);
    bitmap->setFormat(format);
    bitmap->setBaseSize(MSPoint(static_cast<int32_t>(width), static_cast<int32_t>(height)));
    bitmap->setContent(3);
    bitmap->setName(name);
    if (bitmap->getTableBytes() != tableBytes || !bitmap->createSizedMem(size))
        return nullptr;
    uint8_t* mem = bitmap->getMemPtr();
    std::memcpy(mem, body.data() + offset + kPictureHead, size);
    // The entries count from the picture's start; the block starts 10 bytes
    // later. Each line must begin inside the block, after the table.
    for (uint64_t i = 0; i < tableBytes; i += sizeof(uint32_t)) {
        uint32_t entry = 0;
        std::memcpy(&entry, mem + i, sizeof entry);
        if (entry < kPictureHead + tableBytes || entry - kPictureHead >= size)
            return nullptr;
        entry -= kPictureHead;
        std::memcpy(mem + i, &entry, sizeof entry);
    }
    GfxFormat seven;
    seven.setStdGfxFormat(7);
    bitmap->convertFormat(seven);
    return bitmap;
}

} // namespace

bool MemAnimation::loadMani(RiffFile* riff)
{
    uint16_t version = 0;
    if (!riff->goHead(MCString("DATA")) || !readU16(*riff, version))
        return false;
    if (version != 2) {
        EMSG("old animation version %d not supported", version);
        return false;
    }
    std::vector<uint8_t> index, body;
    uint32_t count = 0;
    if (!readChunk(*riff, "PICD", index) || !readChunk(*riff, "BODY", body) || !le32(index, 0, count) ||
        uint64_t{count} * 9 > index.size() - 4)
        return false;
    size_t at = 4;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0, length = 0;
        if (!le32(index, at, offset) || !le32(index, at + 4, length))
            return false;
        at += 8;
        const void* end = at < index.size() ? std::memchr(index.data() + at, 0, index.size() - at) : nullptr;
        if (!end)
            return false;
        const size_t nameLength = static_cast<const uint8_t*>(end) - (index.data() + at);
        const MCString name(reinterpret_cast<const char*>(index.data() + at), static_cast<int32_t>(nameLength));
        at += nameLength + 1;
        PRBasic<RBitmap> bitmap = picture(body, offset, length, name);
        if (!bitmap || offset > 0x7FFFFFFF)
            return false;
        PRBasic<MemAnimImage> image = new MemAnimImage;
        image->setId(static_cast<int32_t>(offset));
        image->setBitmap(bitmap);
        images->setImage(image);
    }
    EMSG("(MemAnimation::loadMani) objects and clips of the old form are not read");
    return false;
}
