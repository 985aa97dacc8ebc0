#include "WindowDirectory.h"

#include <platform/MessageQueue.h>
#include <platform/SingleInstance.h>
#include <platform/Window.h>

#include "../WindowTable.h"
#include "HandOverProtocol.h"
#include "RuntimeFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <vector>

namespace platform::detail {

namespace {

// Each connection must deliver its request whole within this time, and take
// its reply within the same time again. Up to kMaxConnections are served at
// once; when all are taken, a new one closes the one that has been silent
// longest, so slow or silent peers delay no other.
constexpr int64_t kRequestReadMs = 2000;
constexpr int64_t kReplyWriteMs = 2000;
constexpr size_t kMaxConnections = 64;
constexpr int kListenBacklog = 64;

std::string upperCase(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// One peer's connection, from its accept to the reply's last byte.
struct Connection {
    UniqueFd fd;
    std::string className;  // of the socket it came through
    RequestReader reader;
    int64_t deadline;  // for the request, then for the reply
    int64_t lastHeard;  // when it last sent a byte (its accept at first)
    Reply reply{};
    size_t replySent = 0;
    bool replying = false;
};

struct ClassSocket {
    std::string className;  // as first published
    std::string path;
    UniqueFd lock;  // held while this process answers for the class
    UniqueFd listener;
};

class WindowDirectory {
public:
    // The directory itself stays, so windows made late in the exit find it;
    // the listener stops and the sockets go before the window table does
    // (it was made first).
    static WindowDirectory& instance()
    {
        static WindowDirectory* directory = new WindowDirectory;
        static const struct StopAtExit {
            ~StopAtExit() { directory->stop(); }
        } stopAtExit;
        return *directory;
    }

    void stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        wake();
        if (m_thread.joinable())
            m_thread.join();
        // Unlinked while the lock is still held, so no successor's socket
        // is removed.
        const std::lock_guard lock(m_mutex);
        for (const auto& [key, socket] : m_sockets)
            ::unlink(socket.path.c_str());
        m_sockets.clear();
    }

    void publish(const std::string& className)
    {
        const std::lock_guard lock(m_mutex);
        const std::string key = upperCase(className);
        if (m_sockets.count(key) != 0 || m_stopping)
            return;
        if (auto socket = claim(key, className)) {
            m_sockets.emplace(key, std::move(*socket));
            if (!m_thread.joinable())
                m_thread = std::thread([this] { listen(); });
            wake();
        }
    }

    bool owns(std::string_view className) const
    {
        const std::lock_guard lock(m_mutex);
        return m_sockets.count(upperCase(className)) != 0;
    }

private:
    WindowDirectory() : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        // The window table must outlive the listener, so it is made first.
        WindowTable::instance();
    }

    void wake() const
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(m_wake.get(), &one, sizeof one);
    }

    // Takes the class's lock file and binds its socket; nothing when another
    // process answers for the class or the runtime folder is unusable.
    static std::optional<ClassSocket> claim(const std::string& key, const std::string& className)
    {
        const auto folder = runtimeFolder();
        if (!folder)
            return std::nullopt;
        ClassSocket socket{className, *folder + "/" + runtimeFileName("window", key, ".sock"), UniqueFd(),
                           UniqueFd()};
        const std::string lockPath = *folder + "/" + runtimeFileName("window", key, ".lock");
        socket.lock = UniqueFd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!socket.lock || ::flock(socket.lock.get(), LOCK_EX | LOCK_NB) != 0)
            return std::nullopt;
        sockaddr_un address{};
        if (socket.path.size() >= sizeof address.sun_path)
            return std::nullopt;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, socket.path.c_str(), socket.path.size() + 1);
        ::unlink(socket.path.c_str());  // left by a process that died
        socket.listener = UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!socket.listener ||
            ::bind(socket.listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return std::nullopt;
        if (::chmod(socket.path.c_str(), 0600) != 0 || ::listen(socket.listener.get(), kListenBacklog) != 0) {
            ::unlink(socket.path.c_str());
            return std::nullopt;
        }
        return socket;
    }

    // Serves every class socket and every open connection from one poll.
    void listen()
    {
        std::vector<Connection> connections;
        std::vector<pollfd> entries;
        std::vector<std::string> classes;  // of each listener entry
        for (;;) {
            entries.assign(1, pollfd{m_wake.get(), POLLIN, 0});
            classes.clear();
            {
                const std::lock_guard lock(m_mutex);
                if (m_stopping)
                    return;
                for (const auto& [key, socket] : m_sockets) {
                    entries.push_back(pollfd{socket.listener.get(), POLLIN, 0});
                    classes.push_back(socket.className);
                }
            }
            for (const Connection& connection : connections) {
                const short events = connection.replying ? POLLOUT : POLLIN;
                entries.push_back(pollfd{connection.fd.get(), events, 0});
            }
            if (::poll(entries.data(), entries.size(), waitTime(connections)) < 0 && errno != EINTR)
                return;
            if ((entries[0].revents & POLLIN) != 0) {
                uint64_t count = 0;
                [[maybe_unused]] const ssize_t ignored = ::read(m_wake.get(), &count, sizeof count);
            }
            const size_t firstConnection = 1 + classes.size();
            for (size_t i = 0; i < connections.size(); ++i)
                if (entries[firstConnection + i].revents != 0)
                    advance(connections[i]);
            const int64_t now = realMilliseconds();
            std::erase_if(connections, [now](const Connection& c) { return !c.fd || now >= c.deadline; });
            for (size_t i = 0; i < classes.size(); ++i)
                if ((entries[1 + i].revents & POLLIN) != 0)
                    acceptAll(entries[1 + i].fd, classes[i], connections);
        }
    }

    // Until the nearest deadline of a connection; -1 without one.
    static int waitTime(const std::vector<Connection>& connections)
    {
        if (connections.empty())
            return -1;
        int64_t nearest = connections.front().deadline;
        for (const Connection& connection : connections)
            nearest = std::min(nearest, connection.deadline);
        return static_cast<int>(std::clamp<int64_t>(nearest - realMilliseconds(), 0, kRequestReadMs));
    }

    // Takes the connections waiting on a listener; a peer of another user is
    // closed at once.
    static void acceptAll(int listener, const std::string& className, std::vector<Connection>& connections)
    {
        for (size_t taken = 0; taken < kMaxConnections; ++taken) {
            UniqueFd peer(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (!peer)
                return;
            if (!peerIsSameUser(peer.get()))
                continue;
            if (connections.size() >= kMaxConnections)
                connections.erase(std::min_element(connections.begin(), connections.end(),
                                                   [](const Connection& a, const Connection& b) {
                                                       return a.lastHeard < b.lastHeard;
                                                   }));
            const int64_t now = realMilliseconds();
            connections.push_back(Connection{std::move(peer), className, RequestReader(), now + kRequestReadMs, now});
        }
    }

    // Reads what a connection sent, or writes what is left of its reply;
    // closes it when it is done, broke the protocol or ended.
    void advance(Connection& connection)
    {
        if (connection.replying) {
            const auto* bytes = reinterpret_cast<const char*>(&connection.reply);
            const ssize_t sent = ::send(connection.fd.get(), bytes + connection.replySent,
                                        sizeof connection.reply - connection.replySent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (sent > 0)
                connection.replySent += static_cast<size_t>(sent);
            if ((sent < 0 && errno != EAGAIN && errno != EINTR) || connection.replySent == sizeof connection.reply)
                connection.fd.reset();
            return;
        }
        char buffer[16384];
        const ssize_t got =
            ::recv(connection.fd.get(), buffer, std::min(sizeof buffer, connection.reader.wanted()), MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got <= 0 || connection.reader.add(buffer, static_cast<size_t>(got)) == RequestReader::State::Malformed) {
            connection.fd.reset();
            return;
        }
        connection.lastHeard = realMilliseconds();
        if (connection.reader.state() != RequestReader::State::Complete)
            return;
        const auto reply = serve(connection.reader.request(), connection.className);
        if (!reply) {
            connection.fd.reset();
            return;
        }
        connection.reply = *reply;
        connection.replying = true;
        connection.deadline = realMilliseconds() + kReplyWriteMs;
        advance(connection);
    }

    // Answers one request; nothing for one that is dropped: for another
    // class, or for a window that is not a top-level window of the class.
    static std::optional<Reply> serve(const Request& request, const std::string& className)
    {
        if (strcasecmp(request.className.c_str(), className.c_str()) != 0 ||
            request.className.size() != className.size())
            return std::nullopt;
        if (request.header.kind == static_cast<uint32_t>(RequestKind::Find)) {
            const bool plainTitle = !request.title || request.title->find('\0') == std::string::npos;
            const HWND found =
                plainTitle ? WindowTable::instance().findTopLevel(className.c_str(),
                                                                  request.title ? request.title->c_str() : nullptr)
                           : nullptr;
            return found != nullptr ? Reply{1, 0, reinterpret_cast<uintptr_t>(found)} : Reply{0, 0, 0};
        }
        const HWND target = reinterpret_cast<HWND>(static_cast<uintptr_t>(request.header.window));
        if (!isTopLevel(target, className))
            return std::nullopt;
        return callOn(target, request);
    }

    // Runs the request on a published window. A window whose thread does not
    // answer holds the listener, as it would hold a Win32 sender.
    static Reply callOn(HWND target, const Request& request)
    {
        const auto done = [](uint64_t value) { return Reply{1, 0, value}; };
        switch (static_cast<RequestKind>(request.header.kind)) {
        case RequestKind::IsIconic:
            return done(IsIconic(target) ? 1 : 0);
        case RequestKind::Show:
            return done(ShowWindow(target, static_cast<int>(static_cast<int32_t>(request.header.dwData))) ? 1 : 0);
        case RequestKind::Foreground:
            return done(SetForegroundWindow(target) ? 1 : 0);
        case RequestKind::CopyData: {
            COPYDATASTRUCT record{static_cast<uintptr_t>(request.header.dwData),
                                  static_cast<DWORD>(request.data.size()),
                                  request.data.empty() ? nullptr : const_cast<char*>(request.data.data())};
            const UINT timeout = std::min<UINT>(request.header.timeout, kHandOverTimeoutMs);
            uintptr_t answer = 0;
            if (SendMessageTimeout(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record), SMTO_NORMAL, timeout,
                                   &answer) != 0)
                return done(static_cast<uint64_t>(answer));
            return Reply{0, 0, 0};
        }
        case RequestKind::Find:
            break;
        }
        return Reply{0, 0, 0};
    }

    static bool isTopLevel(HWND hWnd, const std::string& className)
    {
        const auto window = WindowTable::instance().find(hWnd);
        return window && window->parent == nullptr && !window->destroying && window->windowClass &&
               strcasecmp(window->windowClass->name.c_str(), className.c_str()) == 0;
    }

    mutable std::mutex m_mutex;
    std::map<std::string, ClassSocket> m_sockets;  // by upper-case class name
    UniqueFd m_wake;
    std::thread m_thread;
    bool m_stopping = false;
};

} // namespace

void publishWindow(const std::string& className)
{
    WindowDirectory::instance().publish(className);
}

bool ownsClassSocket(std::string_view className)
{
    return WindowDirectory::instance().owns(className);
}

std::optional<std::string> windowSocketPath(std::string_view className)
{
    const auto folder = runtimeFolder();
    if (!folder)
        return std::nullopt;
    return *folder + "/" + runtimeFileName("window", upperCase(className), ".sock");
}

} // namespace platform::detail
