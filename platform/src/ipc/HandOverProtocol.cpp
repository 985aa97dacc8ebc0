/*
 * Carries requests between processes over Unix stream sockets: a fixed header followed by class
 * name, optional title and data. writeRequest sends those parts in the order in which
 * RequestReader cuts them apart again, so the two must change together. Blocking work takes an
 * absolute deadline on the realMilliseconds clock, with a negative value meaning no limit, and one
 * deadline can span several calls.
 */
#include "HandOverProtocol.h"

#include <platform/SingleInstance.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::detail {

namespace {

// How long a connect refused by a full backlog waits before it tries again.
constexpr int64_t kConnectRetryMs = 5;

// Waits until `fd` is ready for `events`; false on the deadline or an error.
bool waitReady(int fd, short events, int64_t deadline)
{
    for (;;) {
        int wait = -1;
        if (deadline >= 0) {
            const int64_t left = deadline - realMilliseconds();
            if (left <= 0)
                return false;
            // The cap keeps the value within an int. A longer wait simply goes round the loop
            // again with the remaining time worked out afresh.
            wait = static_cast<int>(std::min<int64_t>(left, 60000));
        }
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, wait);
        // poll also reports errors and hang-ups this way; the caller's next socket call then finds
        // out which it is.
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

int64_t realMilliseconds()
{
    // The monotonic clock is unaffected by changes to the system time. 12 s and 345678901 ns give
    // 12345.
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
        // Readiness can be gone by the time of the call, so MSG_DONTWAIT keeps a blocking
        // descriptor from waiting past the deadline; EAGAIN leads back to waitReady.
        const ssize_t got = ::recv(fd, bytes, length, MSG_DONTWAIT);
        // The peer closed before everything arrived. The buffer may already hold part of the data.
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
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that could
        // end the process.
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

RequestReader::State RequestReader::add(const char* bytes, size_t length)
{
    if (m_state != State::More || length > wanted())
        return m_state = State::Malformed;
    m_bytes.append(bytes, length);
    if (m_bytes.size() < m_needed)
        return m_state;
    // While m_needed is still the header's size, the header has not been checked. checkHeader then
    // raises m_needed to the full length, and a request without any body falls straight through to
    // split.
    if (m_needed == sizeof(RequestHeader)) {
        if (!checkHeader())
            return m_state = State::Malformed;
        if (m_bytes.size() < m_needed)
            return m_state;
    }
    split();
    return m_state = State::Complete;
}

// Checks the whole header and sets the request's full length.
bool RequestReader::checkHeader()
{
    RequestHeader& header = m_request.header;
    std::memcpy(&header, m_bytes.data(), sizeof header);
    if (header.magic != kRequestMagic || header.kind < static_cast<uint32_t>(RequestKind::Find) ||
        header.kind > static_cast<uint32_t>(RequestKind::Foreground))
        return false;
    const bool copy = header.kind == static_cast<uint32_t>(RequestKind::CopyData);
    const bool anyTitle = header.titleLength == kNoTitle;
    // Each length is limited before the sum below, so a header cannot ask for more than the limits
    // add up to. Only CopyData may carry data.
    if (header.classLength > kMaxClassNameBytes || (!anyTitle && header.titleLength > kMaxTitleBytes) ||
        header.dataLength > kMaxCopyDataBytes || (!copy && header.dataLength != 0))
        return false;
    m_needed = sizeof header + header.classLength + (anyTitle ? 0 : header.titleLength) + header.dataLength;
    return true;
}

// Cuts the collected bytes into the request's parts.
void RequestReader::split()
{
    const RequestHeader& header = m_request.header;
    size_t at = sizeof header;
    m_request.className.assign(m_bytes, at, header.classLength);
    at += header.classLength;
    // A length of 0 yields a title that is present but empty, whereas kNoTitle yields no title;
    // the two must stay distinct.
    if (header.titleLength != kNoTitle) {
        m_request.title.emplace(m_bytes, at, header.titleLength);
        at += header.titleLength;
    }
    m_request.data.assign(m_bytes, at, header.dataLength);
    m_bytes.clear();
    m_bytes.shrink_to_fit();
}

bool writeRequest(int fd, const Request& request, int64_t deadline)
{
    // The caller's kind is kept, but magic and lengths are set from the actual contents, so a
    // stale header cannot disagree with the body.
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
    // The kernel supplies these credentials, not the peer's messages. A failed query counts as a
    // different user.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer &&
           peer.uid == ::geteuid();
}

UniqueFd connectToWindowSocket(const std::string& path, int64_t deadline)
{
    sockaddr_un address{};
    // The path needs room for its terminating zero, which the copy below includes.
    if (path.size() >= sizeof address.sun_path)
        return UniqueFd();
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd)
        return fd;
    for (;;) {
        if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            break;
        if (errno == EINPROGRESS) {
            int error = 0;
            socklen_t length = sizeof error;
            // Becoming writable only means the attempt has ended; SO_ERROR tells whether it
            // succeeded.
            if (!waitReady(fd.get(), POLLOUT, deadline) ||
                ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
                return UniqueFd();
            break;
        }
        if (errno == EAGAIN) {
            // The backlog is full: try again shortly, within the deadline.
            const int64_t left = deadline < 0 ? kConnectRetryMs : deadline - realMilliseconds();
            if (left <= 0)
                return UniqueFd();
            ::poll(nullptr, 0, static_cast<int>(std::min<int64_t>(left, kConnectRetryMs)));
        } else if (errno != EINTR) {
            return UniqueFd();
        }
    }
    // Non-blocking mode served only the connect, so it is removed again. A peer running as another
    // user is refused before the caller can send anything.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0 || !peerIsSameUser(fd.get()))
        return UniqueFd();
    return fd;
}

} // namespace platform::detail
