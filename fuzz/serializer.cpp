// Feeds arbitrary bytes to serializer reads as a stored stream reaches them:
// each kind byte is followed by a memory file blob (length, then bytes), a
// string (up to its NUL), a long or a double. Everything read before the
// first failing read is written back, and must give exactly the bytes read.

#include <corelib/MString.h>
#include <corelib/RSerializer.h>
#include <vaultfs/RMemFile.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Reads one value of the kind and writes it to `out`; false when the read
// failed.
bool copyOne(unsigned char kind, RSerializer& in, RSerializer& out)
{
    switch (kind % 4) {
    case 0: {
        PRBasic<RMemFile> blob(new RMemFile);
        return blob->serialize(&in) && blob->serialize(&out);
    }
    case 1: {
        MString text;
        if (!text.serialize(&in))
            return false;
        if (std::strlen(text.getStr()) != static_cast<size_t>(text.strLen()))
            std::abort();
        return text.serialize(&out);
    }
    case 2: {
        int32_t number = 0;
        return in.serialize(number) && out.serialize(number);
    }
    default: {
        double number = 0;
        return in.serialize(number) && out.serialize(number);
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    std::vector<unsigned char> bytes(data, data + size);
    PRBasic<RMemFile> stream(new RMemFile);
    if (!stream->setExternalMemory(bytes.data(), static_cast<int32_t>(bytes.size())))
        std::abort();
    PRBasic<RMemFile> copy(new RMemFile);
    RSerializer in;
    RSerializer out;
    in.startDeserialize(stream);
    out.startSerialize(copy);
    int32_t whole = 0;  // where the last value read whole ends
    for (;;) {
        unsigned char kind = 0;
        if (!in.serialize(kind) || !out.serialize(kind) || !copyOne(kind, in, out))
            break;
        whole = stream->getPos();
    }
    if (copy->getLength() < whole ||
        (whole > 0 && std::memcmp(copy->getMemPtr(), bytes.data(), static_cast<size_t>(whole)) != 0))
        std::abort();
    return 0;
}
