// The records that travel over a published window's socket. Both ends run
// on the same machine as the same user, so fields are in native byte order.
//
// A request is a RequestHeader followed by the class name, the title and
// the data, each as long as the header says. A reader takes a request only
// when the magic and kind are known, every length lies within its bound and
// all bytes arrived before the reader's deadline; anything else is dropped
// unanswered.
#pragma once

#include <platform/WinTypes.h>

#include "../UniqueFd.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform::detail {

constexpr uint32_t kRequestMagic = 0x4B4C5357;  // "KLSW"
constexpr uint32_t kNoTitle = 0xFFFFFFFF;
constexpr uint32_t kMaxClassNameBytes = 256;
constexpr uint32_t kMaxTitleBytes = 1024;

// Restore and activate, as a second instance does before its hand-over:
// IsIconic, Show (dwData: the SW_* command) and Foreground act on `window`.
enum class RequestKind : uint32_t { Find = 1, CopyData = 2, IsIconic = 3, Show = 4, Foreground = 5 };

struct RequestHeader {
    uint32_t magic;
    uint32_t kind;
    uint64_t window;  // CopyData: the receiver's HWND value FindWindow answered
    uint64_t dwData;  // CopyData: the record's dwData; Show: the command
    uint32_t classLength;
    uint32_t titleLength;  // kNoTitle: any title
    uint32_t dataLength;
    uint32_t timeout;  // ms the sender waits
};

struct Reply {
    uint32_t status;  // 1 found / delivered, 0 not
    uint32_t reserved;
    uint64_t value;  // Find: the window; CopyData: the window's answer; else the call's result
};

struct Request {
    RequestHeader header{};
    std::string className;
    std::optional<std::string> title;
    std::string data;
};

// Milliseconds of the real monotonic clock: both processes share it.
int64_t realMilliseconds();

// Reads exactly `length` bytes before `deadline` (realMilliseconds; -1 waits
// as long as it takes). False on an end, an error or the deadline.
bool readFully(int fd, void* buffer, size_t length, int64_t deadline);
bool writeFully(int fd, const void* buffer, size_t length, int64_t deadline);

// Collects one request from its bytes as they arrive, in pieces of any
// size, and checks it: the header as soon as it is whole, so an oversize
// length is refused before its bytes are awaited.
class RequestReader {
public:
    enum class State { More, Malformed, Complete };

    // How many more bytes the request needs; taking no more than that
    // leaves a following request's bytes unread.
    size_t wanted() const { return m_state == State::More ? m_needed - m_bytes.size() : 0; }
    // Takes at most wanted() bytes.
    State add(const char* bytes, size_t length);
    State state() const { return m_state; }
    // The request once Complete.
    const Request& request() const { return m_request; }

private:
    bool checkHeader();
    void split();

    std::string m_bytes;
    size_t m_needed = sizeof(RequestHeader);
    State m_state = State::More;
    Request m_request;
};

bool writeRequest(int fd, const Request& request, int64_t deadline);

// Whether the process at the other end of `fd` runs as this user.
bool peerIsSameUser(int fd);

// Connects to the socket at `path` before `deadline` (realMilliseconds; -1
// waits as long as it takes) and checks its owner's user id. A listener
// whose backlog is full refuses at once, so the connect is retried until
// the deadline. The descriptor answered blocks.
UniqueFd connectToWindowSocket(const std::string& path, int64_t deadline);

} // namespace platform::detail
