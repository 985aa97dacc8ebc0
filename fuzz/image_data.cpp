// Asks the header readers for the size and depth of arbitrary bytes, under a
// plain and an ".rla" name; an answer of true reports a size the caps allow
// for the readers that load pixels.

#include <mediacore/RBitmap.h>

#include <platform/MessageBox.h>
#include <vaultfs/RMemFile.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::discardMessageBoxes();
    if (size > static_cast<size_t>(INT32_MAX))
        return 0;
    for (const char* name : {"C:\\bild.img", "C:\\bild.rla"}) {
        PRBasic<RMemFile> input(new RMemFile);
        input->setExternalMemory(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
        int32_t width = -1, height = -1, depth = -1, extra = -1;
        const bool known = RBitmap::getImageData(input, name, width, height, depth, extra);
        if (!known && (width | height | depth | extra) != 0)
            std::abort();
    }
    return 0;
}
