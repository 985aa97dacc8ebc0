// Feeds outside text to the colour reader Color32::parseString. An accepted
// text must print back as itself (upper-cased); a text without the "#" must
// leave the colour as it was.

#include <mediacore/Color32.h>

#include <corelib/MCString.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64)
        return 0;
    // A copy of exactly `size` bytes, so reading past the text is caught.
    std::vector<char> bytes(data, data + size);
    const MCString text(bytes.data(), static_cast<int32_t>(size));

    constexpr uint32_t kBefore = 0x5A5A5A5A;
    Color32 colour;
    colour.set(kBefore);
    const bool accepted = colour.parseString(text);
    if (accepted) {
        if (size != 7 && size != 9)
            std::abort();
        if (size == 7 && colour.getA() != 255)
            std::abort();
        char printed[16];
        std::snprintf(printed, sizeof printed, "#%02X%02X%02X%02X", colour.getR(), colour.getG(), colour.getB(), colour.getA());
        for (size_t i = 0; i < size; ++i)
            if (std::toupper(static_cast<unsigned char>(bytes[i])) != printed[i])
                std::abort();
    } else if ((size == 0 || bytes[0] != '#') && colour.get() != kBefore) {
        std::abort();
    }
    return 0;
}
