// Loads arbitrary bytes as an image, once under a plain name and once under
// an ".rla" name (only that extension lets the RLA reader run). A picture
// that loads must survive the engine's own chunk image format: written and
// read back, it gives the same format and block. A refused one leaves the
// bitmap empty.

#include <mediacore/RBitmap.h>

#include "support/BitmapLines.h"
#include "support/FuzzCheck.h"

#include <platform/MessageBox.h>
#include <vaultfs/RMemFile.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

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
    check(allLinesReadBack(*bitmap));
    PRBasic<RMemFile> saved(new RMemFile);
    check(bitmap->saveImage(saved));
    saved->goStart();
    PRBasic<RBitmap> back(new RBitmap);
    check(back->loadImage(saved, "back.myp"));
    check(back->getFormat() == bitmap->getFormat() && back->getBaseSize() == bitmap->getBaseSize());
    check(back->getMemSize() == bitmap->getMemSize());
    check(bitmap->getMemSize() == 0
          || std::memcmp(back->getMemPtr(), bitmap->getMemPtr(), bitmap->getMemSize()) == 0);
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
