// Feeds arbitrary bytes to the chunk readers the way the animation files do.
// The first byte chooses: even, the rest are the chunks of an "MPIC" form
// read with loadRIFF; odd, the second byte picks a standard format, the
// next two a width and height, and the rest is one "DATA" chunk read with
// loadData. An accepted block lies inside the layout's rules: every line
// reads back whole.

#include <mediacore/RBitmap.h>

#include "support/BitmapLines.h"
#include "support/FuzzCheck.h"

#include <platform/MessageBox.h>
#include <vaultfs/RMemFile.h>
#include <vaultfs/RiffFile.h>

#include <cstdint>
#include <cstdlib>

namespace {

// A RIFF file of the form type "MPIC" holding `chunks` as they are, or a
// single "DATA" chunk of `chunks` when `asData` is set.
PRBasic<RMemFile> container(const uint8_t* chunks, size_t size, bool asData)
{
    PRBasic<RMemFile> file(new RMemFile);
    const auto put32 = [&](uint32_t v) { file->write(&v, 4); };
    file->write("RIFF", 4);
    put32(static_cast<uint32_t>(4 + size + (asData ? 8 + (size & 1) : 0)));
    file->write("MPIC", 4);
    if (asData) {
        file->write("DATA", 4);
        put32(static_cast<uint32_t>(size));
    }
    file->write(chunks, static_cast<int32_t>(size));
    if (asData && (size & 1))
        file->write("", 1);
    file->goStart();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::discardMessageBoxes();
    if (size < 4 || size > (1u << 24))
        return 0;
    const bool asData = data[0] & 1;
    const size_t skip = asData ? 4 : 1;
    PRBasic<RiffFile> riff(new RiffFile);
    check(riff->readRiff(container(data + skip, size - skip, asData)));
    riff->goDown();
    PRBasic<RBitmap> bitmap(new RBitmap);
    if (!asData) {
        if (bitmap->loadRIFF(riff))
            check(allLinesReadBack(*bitmap));
        return 0;
    }
    GfxFormat format;
    format.setStdGfxFormat(static_cast<uint16_t>(1 + data[1] % 21));
    bitmap->setFormat(format);
    bitmap->setBaseSize(MSPoint(data[2], data[3]));
    if (bitmap->loadData(riff, static_cast<uint32_t>(riff->getLength())))
        check(allLinesReadBack(*bitmap));
    else
        check(!bitmap->isCreated());
    return 0;
}
