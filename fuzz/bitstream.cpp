// Feeds outside bytes to the bit-stream decoders, and checks that the same
// bytes survive a compression round trip.

#include <corelib/Compressor.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The limit of 1048576 bytes also keeps the cast to int32_t exact.
    if (size > (1u << 20))
        return 0;
    const auto length = static_cast<int32_t>(size);

    Compressor decoder;
    if (decoder.decompressZnBit(data, length)) {
        // The stream begins with its unpacked length, low byte first: 05 01 00 00 means 261. The
        // top byte is made unsigned before the shift, since 0x80 or more would not fit an int.
        const int32_t field = static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24);
        if (decoder.getLen() != field)
            std::abort();
    } else if (decoder.getLen() != 0 || decoder.getMemPtr()) {
        std::abort();
    }
    // The same object is used again, so a refusal must also drop what the first call decoded.
    if (!decoder.decompressZnBitDiff2(data, length) && decoder.getLen() != 0)
        std::abort();

    for (bool diff2 : {false, true}) {
        Compressor coder;
        if (diff2)
            coder.compressZnBitDiff2(data, length);
        else
            coder.compressZnBit(data, length);
        Compressor back;
        const bool ok = diff2 ? back.decompressZnBitDiff2(coder.getMemPtr(), coder.getLen())
                              : back.decompressZnBit(coder.getMemPtr(), coder.getLen());
        // An empty input must come back with length 0; memcmp is then skipped, as either pointer
        // may be null.
        if (!ok || back.getLen() != length || (size > 0 && std::memcmp(back.getMemPtr(), data, size) != 0))
            std::abort();
    }
    return 0;
}
