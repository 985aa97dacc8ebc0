// Animation files for the streamed animation's tests, built byte by byte:
// global version 2 with one object of one channel, a clip "walk" of one
// mode-2 table, the images back to back in "AIMG" and the table in "ADAT"
// in the order given (sorted or not). The object rests at `place`; the
// walk's cells take its size.
#pragma once

#include "AnimTestSupport.h"

#include <vaultfs/RMemFile.h>

#include <cstdint>
#include <vector>

namespace streamtest {

struct ImageRecord {
    int32_t id;
    std::vector<uint8_t> bytes;  // empty: an image of length 0
};

// The engine's own image file of a w x h picture of one colour.
inline std::vector<uint8_t> imageFile(int32_t w, int32_t h, uint32_t colour)
{
    PRBasic<RBitmap> bitmap = animtest::makeImage(w, h, colour);
    PRBasic<RMemFile> file = new RMemFile;
    bitmap->saveImage(static_cast<IFile*>(file));
    const unsigned char* at = file->getMemPtr();
    return std::vector<uint8_t>(at, at + file->getLength());
}

struct Place {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

inline std::vector<uint8_t> aniFile(const std::vector<ImageRecord>& images, uint32_t baseImage,
                                    const std::vector<uint32_t>& walkCells, const Place& place = {})
{
    using animtest::Bytes;
    Bytes head, objects, name, walk, root, pixels, table;
    head.be16(2).be16(2).be32(0).be32(0).be32(800).be32(600).text("");
    objects.be16(1).be32(1).be32(0).be32(0xFFFFFFFF).be32(0xFFFFFFFF).be32(1).be32(1);
    objects.be32(baseImage).be32(static_cast<uint32_t>(place.x)).be32(static_cast<uint32_t>(place.y));
    objects.be32(static_cast<uint32_t>(place.width)).be32(static_cast<uint32_t>(place.height));
    objects.text("default").be32(0).be32(0);
    name.be16(1).text("");
    walk.be16(1).text("walk").text("default").text("default");
    walk.be32(static_cast<uint32_t>(walkCells.size())).be32(10).be32(1);
    walk.be32(0).be32(1).be32(2).be32(1);
    for (uint32_t cell : walkCells)
        walk.be32(cell).be32(0).be32(0).be32(static_cast<uint32_t>(place.width))
            .be32(static_cast<uint32_t>(place.height));
    root.chunk("NAME", name).chunk("ANIM", walk);
    table.be32(static_cast<uint32_t>(images.size()));
    for (const ImageRecord& image : images) {
        table.be32(static_cast<uint32_t>(image.id)).be32(static_cast<uint32_t>(pixels.data.size()));
        table.be32(static_cast<uint32_t>(image.bytes.size()));
        pixels.raw(image.bytes);
    }
    Bytes body;
    body.chunk("AHDR", head).chunk("AOBJ", objects).list("ALST", root).chunk("AIMG", pixels).chunk("ADAT", table);
    return Bytes::riff("ANI2", body).data;
}

inline PRBasic<RMemFile> memoryFile(const std::vector<uint8_t>& bytes)
{
    PRBasic<RMemFile> file = new RMemFile;
    file->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    file->goStart();
    return file;
}

} // namespace streamtest
