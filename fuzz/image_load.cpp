// Loads arbitrary bytes as an image, once under a plain name and once under
// an ".rla" name (only that extension lets the RLA reader run). A picture
// that loads must survive the engine's own chunk image format: written and
// read back, it gives the same format and block. A refused one leaves the
// bitmap empty.

#include <mediacore/RBitmap.h>

#include <platform/MessageBox.h>
#include <vaultfs/RMemFile.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void loadAs(const uint8_t* data, size_t size, const char* name)
{
    PRBasic<RMemFile> input(new RMemFile);
    // External memory is only read, never written.
    input->setExternalMemory(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    PRBasic<RBitmap> bitmap(new RBitmap);
    if (!bitmap->loadImage(input, name)) {
        check(!bitmap->isCreated() && bitmap->getBaseSize() == MSPoint(0, 0));
        return;
    }
    if (bitmap->hasPixels()) {
        // Every line of every plane reads back whole.
        const MSPoint size2 = bitmap->getBitmapSize();
        for (uint16_t c = 0; c < 3; ++c) {
            const ChannelLayout& l = bitmap->getLayout(c);
            std::vector<uint8_t> line(l.lineBytes);
            for (uint16_t p = 0; p < l.planes; ++p) {
                for (int32_t y = 0; y < size2.y; ++y)
                    check(bitmap->unpackLine(static_cast<uint32_t>(y), c, p, line.data()));
            }
        }
    }
    PRBasic<RMemFile> saved(new RMemFile);
    check(bitmap->saveImage(saved));
    saved->goStart();
    PRBasic<RBitmap> back(new RBitmap);
    check(back->loadImage(saved, "back.myp"));
    check(back->getFormat() == bitmap->getFormat() && back->getBaseSize() == bitmap->getBaseSize());
    check(back->getMemSize() == bitmap->getMemSize());
    check(!bitmap->isCreated() || std::memcmp(back->getMemPtr(), bitmap->getMemPtr(), bitmap->getMemSize()) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::discardMessageBoxes();
    if (size > static_cast<size_t>(INT32_MAX))
        return 0;
    loadAs(data, size, "C:\\Bilder\\bild.img");
    loadAs(data, size, "C:\\Bilder\\bild.rla");
    return 0;
}
