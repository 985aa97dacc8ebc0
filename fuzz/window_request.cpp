// Feeds outside bytes, as a peer would write them to a published window's
// socket, to the request reader in pieces of changing sizes: it must take
// only whole, bounded requests and never ask for a byte past one.

#include "../platform/src/ipc/HandOverProtocol.h"

#include <platform/SingleInstance.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace platform::detail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 18))
        return 0;
    const auto* bytes = reinterpret_cast<const char*>(data);
    RequestReader reader;
    size_t at = 0;
    for (size_t piece = 1; at < size && reader.state() == RequestReader::State::More; piece = piece % 13 + 1) {
        const size_t length = std::min({piece, reader.wanted(), size - at});
        reader.add(bytes + at, length);
        at += length;
    }
    if (reader.state() != RequestReader::State::Complete)
        return 0;
    const Request& request = reader.request();
    const RequestHeader& header = request.header;
    const size_t titleLength = request.title ? request.title->size() : 0;
    if (header.magic != kRequestMagic || request.className.size() != header.classLength ||
        request.className.size() > kMaxClassNameBytes || request.data.size() != header.dataLength ||
        request.data.size() > platform::kMaxCopyDataBytes || titleLength > kMaxTitleBytes ||
        sizeof header + header.classLength + request.data.size() + titleLength != at || reader.wanted() != 0)
        std::abort();
    return 0;
}
