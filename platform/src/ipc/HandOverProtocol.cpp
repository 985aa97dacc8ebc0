#include "HandOverProtocol.h"

#include <platform/SingleInstance.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::detail {

namespace {

// Waits until `fd` is ready for `events`; false on the deadline or an error.
bool waitReady(int fd, short events, int64_t deadline)
{
    for (;;) {
        int wait = -1;
        if (deadline >= 0) {
            const int64_t left = deadline - realMilliseconds();
            if (left <= 0)
                return false;
            wait = static_cast<int>(std::min<int64_t>(left, 60000));
        }
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, wait);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

int64_t realMilliseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool readFully(int fd, void* buffer, size_t length, int64_t deadline)
{
    auto* bytes = static_cast<char*>(buffer);
    while (length > 0) {
        if (!waitReady(fd, POLLIN, deadline))
            return false;
        const ssize_t got = ::recv(fd, bytes, length, MSG_DONTWAIT);
        if (got == 0)
            return false;
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        bytes += got;
        length -= static_cast<size_t>(got);
    }
    return true;
}

bool writeFully(int fd, const void* buffer, size_t length, int64_t deadline)
{
    const auto* bytes = static_cast<const char*>(buffer);
    while (length > 0) {
        if (!waitReady(fd, POLLOUT, deadline))
            return false;
        const ssize_t sent = ::send(fd, bytes, length, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        bytes += sent;
        length -= static_cast<size_t>(sent);
    }
    return true;
}

std::optional<Request> readRequest(int fd, int64_t deadline)
{
    Request request;
    RequestHeader& header = request.header;
    if (!readFully(fd, &header, sizeof header, deadline) || header.magic != kRequestMagic)
        return std::nullopt;
    if (header.kind < static_cast<uint32_t>(RequestKind::Find) ||
        header.kind > static_cast<uint32_t>(RequestKind::Foreground))
        return std::nullopt;
    const bool copy = header.kind == static_cast<uint32_t>(RequestKind::CopyData);
    const bool anyTitle = header.titleLength == kNoTitle;
    if (header.classLength > kMaxClassNameBytes || (!anyTitle && header.titleLength > kMaxTitleBytes) ||
        header.dataLength > kMaxCopyDataBytes || (!copy && header.dataLength != 0))
        return std::nullopt;
    request.className.resize(header.classLength);
    request.data.resize(header.dataLength);
    if (!readFully(fd, request.className.data(), request.className.size(), deadline))
        return std::nullopt;
    if (!anyTitle) {
        request.title.emplace(header.titleLength, '\0');
        if (!readFully(fd, request.title->data(), request.title->size(), deadline))
            return std::nullopt;
    }
    if (!readFully(fd, request.data.data(), request.data.size(), deadline))
        return std::nullopt;
    return request;
}

bool writeRequest(int fd, const Request& request, int64_t deadline)
{
    RequestHeader header = request.header;
    header.magic = kRequestMagic;
    header.classLength = static_cast<uint32_t>(request.className.size());
    header.titleLength = request.title ? static_cast<uint32_t>(request.title->size()) : kNoTitle;
    header.dataLength = static_cast<uint32_t>(request.data.size());
    return writeFully(fd, &header, sizeof header, deadline) &&
           writeFully(fd, request.className.data(), request.className.size(), deadline) &&
           (!request.title || writeFully(fd, request.title->data(), request.title->size(), deadline)) &&
           writeFully(fd, request.data.data(), request.data.size(), deadline);
}

bool peerIsSameUser(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer &&
           peer.uid == ::geteuid();
}

UniqueFd connectToWindowSocket(const std::string& path)
{
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return UniqueFd();
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd)
        return fd;
    int connected = 0;
    do
        connected = ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (connected != 0 && errno == EINTR);
    if (connected != 0 || !peerIsSameUser(fd.get()))
        return UniqueFd();
    return fd;
}

} // namespace platform::detail
