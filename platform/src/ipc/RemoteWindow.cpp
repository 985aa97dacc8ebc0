// FindWindow across processes, and the windows of other processes it hands
// out: handles of their own range that name the class's socket and the
// window's handle in the process that answers for it.

#include <platform/MessageQueue.h>
#include <platform/SingleInstance.h>

#include "../WindowTable.h"
#include "HandOverProtocol.h"
#include "WindowDirectory.h"

#include <mutex>
#include <vector>

namespace platform::detail {

namespace {

// Far above the window table's handles, which count up from 0x10000.
constexpr uintptr_t kRemoteHandleBase = uintptr_t{1} << 30;
// Covers connect, request and reply together, so a silent peer holds FindWindow for about two
// seconds in all.
constexpr int64_t kFindTimeoutMs = 2000;

struct RemoteWindow {
    std::string socketPath;
    // Goes out with every later request, because the listener drops one whose class differs from
    // its socket's; case does not matter there.
    std::string className;
    uint64_t window;  // the handle in the answering process
};

// An append-only table in which a handle is the base plus the entry's index: the third window
// interned gets 0x40000002. Since no entry is removed or reordered, a handle never comes to mean
// another window.
class RemoteWindows {
public:
    static RemoteWindows& instance()
    {
        static RemoteWindows* windows = new RemoteWindows;  // handles stay valid until the end
        return *windows;
    }

    // The same socket and window give the same handle again, so repeated finds compare equal and
    // do not grow the table.
    HWND intern(RemoteWindow window)
    {
        const std::lock_guard lock(m_mutex);
        for (size_t i = 0; i < m_windows.size(); ++i)
            if (m_windows[i].socketPath == window.socketPath && m_windows[i].window == window.window)
                return handleOf(i);
        m_windows.push_back(std::move(window));
        return handleOf(m_windows.size() - 1);
    }

    // Answers a copy, because another thread's intern may move the vector's storage once the lock
    // is released.
    std::optional<RemoteWindow> find(HWND hWnd) const
    {
        const auto value = reinterpret_cast<uintptr_t>(hWnd);
        const std::lock_guard lock(m_mutex);
        if (value < kRemoteHandleBase || value - kRemoteHandleBase >= m_windows.size())
            return std::nullopt;
        return m_windows[value - kRemoteHandleBase];
    }

private:
    static HWND handleOf(size_t index) { return reinterpret_cast<HWND>(kRemoteHandleBase + index); }

    mutable std::mutex m_mutex;
    std::vector<RemoteWindow> m_windows;
};

// Connects, sends one request and reads the reply, all before the
// deadline; nothing when the peer dropped it or did not answer in time.
std::optional<Reply> ask(const std::string& socketPath, const Request& request, int64_t deadline, bool& timedOut)
{
    const UniqueFd fd = connectToWindowSocket(socketPath, deadline);
    Reply reply{};
    if (fd && writeRequest(fd.get(), request, deadline) && readFully(fd.get(), &reply, sizeof reply, deadline)) {
        timedOut = false;
        return reply;
    }
    // Tells a passed deadline from a refused or dropped request; a deadline of -1 never counts as
    // timed out.
    timedOut = deadline >= 0 && realMilliseconds() >= deadline;
    return std::nullopt;
}

} // namespace

bool isRemoteWindow(HWND hWnd)
{
    return RemoteWindows::instance().find(hWnd).has_value();
}

// Returns 1 once the window has answered and puts that answer, which may itself be 0, in `result`.
// A return of 0 means failure, with the last error set.
LRESULT sendToRemoteWindow(HWND hWnd, UINT message, LPARAM lParam, UINT timeout, uintptr_t* result)
{
    const auto window = RemoteWindows::instance().find(hWnd);
    const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!window || message != WM_COPYDATA) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Checked before the copy below reads the data; a null lpData passes only with a length of 0.
    if (record == nullptr || record->cbData > kMaxCopyDataBytes || (record->cbData != 0 && record->lpData == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Request request;
    request.header.kind = static_cast<uint32_t>(RequestKind::CopyData);
    request.header.window = window->window;
    request.header.dwData = record->dwData;
    // The receiver cuts this to kHandOverTimeoutMs, even when it is INFINITE.
    request.header.timeout = timeout;
    request.className = window->className;
    request.data.assign(static_cast<const char*>(record->lpData), record->cbData);
    const int64_t deadline = timeout == INFINITE ? -1 : realMilliseconds() + timeout;
    bool timedOut = false;
    const auto reply = ask(window->socketPath, request, deadline, timedOut);
    if (!reply || reply->status != 1) {
        // A receiver that answers 0 ran out of its own time-out.
        SetLastError(reply || timedOut ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (result != nullptr)
        *result = static_cast<uintptr_t>(reply->value);
    return 1;
}

namespace {

// FALSE has two meanings: the exchange failed and the last error is set, or the remote call itself
// answered 0 and the last error is not set here.
BOOL callRemote(HWND hWnd, RequestKind kind, int32_t argument)
{
    const auto window = RemoteWindows::instance().find(hWnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Request request;
    request.header.kind = static_cast<uint32_t>(kind);
    request.header.window = window->window;
    // Widened through uint32_t so the sign does not spread: -1 travels as 0x00000000FFFFFFFF, and
    // the listener's cast to int32_t makes it -1 again.
    request.header.dwData = static_cast<uint64_t>(static_cast<uint32_t>(argument));
    request.className = window->className;
    bool timedOut = false;
    const auto reply = ask(window->socketPath, request, realMilliseconds() + kHandOverTimeoutMs, timedOut);
    if (!reply || reply->status != 1) {
        SetLastError(timedOut ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return reply->value != 0 ? TRUE : FALSE;
}

} // namespace

BOOL remoteIsIconic(HWND hWnd)
{
    return callRemote(hWnd, RequestKind::IsIconic, 0);
}

BOOL remoteShowWindow(HWND hWnd, int command)
{
    return callRemote(hWnd, RequestKind::Show, command);
}

BOOL remoteSetForegroundWindow(HWND hWnd)
{
    return callRemote(hWnd, RequestKind::Foreground, 0);
}

} // namespace platform::detail

using namespace platform::detail;

HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    if (const HWND local = WindowTable::instance().findTopLevel(className, windowName))
        return local;
    // Sockets are found by class name, so without one only local windows can match. When this
    // process answers for the class, the local search above has already settled it, and asking
    // would only reach its own listener.
    if (className == nullptr || ownsClassSocket(className))
        return nullptr;
    const std::string name(className);
    if (name.size() > kMaxClassNameBytes || (windowName != nullptr && std::string_view(windowName).size() > kMaxTitleBytes))
        return nullptr;
    const auto path = windowSocketPath(name);
    if (!path)
        return nullptr;
    Request request;
    request.header.kind = static_cast<uint32_t>(RequestKind::Find);
    request.className = name;
    // Null leaves the title unset, meaning any title; an empty string does set it.
    if (windowName != nullptr)
        request.title = std::string(windowName);
    bool timedOut = false;
    const auto reply = ask(*path, request, realMilliseconds() + kFindTimeoutMs, timedOut);
    if (!reply || reply->status != 1)
        return nullptr;
    // The value is a handle of the other process and could equal a local one, as window tables
    // count up from the same start, so the caller gets an interned handle instead.
    return RemoteWindows::instance().intern(RemoteWindow{*path, name, reply->value});
}
