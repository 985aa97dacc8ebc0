// Feeds outside bytes, as a peer would write them to a published window's
// socket, to the request reader: it must take only whole, bounded requests.

#include "../platform/src/ipc/HandOverProtocol.h"

#include <platform/SingleInstance.h>

#include <cstdint>
#include <cstdlib>
#include <sys/socket.h>
#include <thread>

using namespace platform::detail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 18))
        return 0;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return 0;
    const UniqueFd reader(ends[0]);
    UniqueFd writer(ends[1]);
    std::thread feed([&] {
        writeFully(writer.get(), data, size, -1);
        ::shutdown(writer.get(), SHUT_WR);
    });
    const auto request = readRequest(reader.get(), -1);
    ::shutdown(reader.get(), SHUT_RD);  // a writer still blocked gives up
    feed.join();
    if (!request)
        return 0;
    const RequestHeader& header = request->header;
    if (header.magic != kRequestMagic || request->className.size() != header.classLength ||
        request->className.size() > kMaxClassNameBytes || request->data.size() != header.dataLength ||
        request->data.size() > platform::kMaxCopyDataBytes ||
        sizeof header + header.classLength + request->data.size() + (request->title ? request->title->size() : 0) > size)
        std::abort();
    return 0;
}
