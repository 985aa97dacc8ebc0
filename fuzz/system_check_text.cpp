// Feeds outside text to the system check as its "SystemCheck" blocks: a
// replacement is taken only when its conversions match the built-in text's,
// so formatting it with the check's arguments never reads an argument that
// is not there (ASan and the argument kinds catch that) and never grows
// beyond the text and its bounded fields.

#include "../mediacore/display/src/SystemCheckText.h"

#include <corelib/MCString.h>
#include <corelib/ParseBlocks.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Each argument adds at most a 255-wide field or its own text.
void checkLength(const MString& format, const MString& text, size_t arguments)
{
    if (static_cast<size_t>(text.strLen()) > static_cast<size_t>(format.strLen()) + arguments * 300)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    // A copy of exactly `size` bytes, so reading past the text is caught.
    std::vector<char> bytes(data, data + size);
    ParseBlocks blocks(MCString(bytes.data(), static_cast<int32_t>(size)));

    MString format = checkFormat(blocks, "DXVersion", kDxVersionText);
    checkLength(format, formatChecked(format.getStr(), 7, 0, 6, 1, 7, 0), 6);
    format = checkFormat(blocks, "ScreenSize", kScreenSizeText);
    checkLength(format, formatChecked(format.getStr(), -2147483647 - 1, 480), 2);
    format = checkFormat(blocks, "ColorDepth", kColorDepthText);
    checkLength(format, formatChecked(format.getStr(), 16), 1);
    format = checkFormat(blocks, "Sound", kSoundText);
    checkLength(format, formatChecked(format.getStr()), 0);
    format = checkFormat(blocks, "RegKey", kRegKeyText);
    checkLength(format, formatChecked(format.getStr(), "Software\\Firma\\Spiel"), 1);
    return 0;
}
