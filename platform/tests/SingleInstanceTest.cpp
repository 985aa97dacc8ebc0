/*
 * Runs the hand-over between two instances against a real window in this process, which gets
 * WM_COPYDATA from a spawned peer or from request bytes written straight to its class's socket.
 * The recording window procedure runs only while the test thread handles messages, so a sender
 * that needs its answer sits on another thread or in another process. What the window got ends up
 * in one global list, which the fixture empties before each test. The other tests take the pieces
 * one by one: named mutexes, window lookup, the private runtime folder, connecting to a full
 * socket, and the lock file that decides who answers for a class.
 */
#include <platform/CWnd.h>
#include <platform/Clock.h>
#include <platform/MessageQueue.h>
#include <platform/SingleInstance.h>
#include <platform/Window.h>

#include "src/UniqueFd.h"
#include "src/ipc/HandOverProtocol.h"
#include "src/ipc/RuntimeFolder.h"
#include "src/ipc/WindowDirectory.h"

#include <gtest/gtest.h>
#include <testsupport/MessagePump.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program. runPeer passes it on, so the peer sees the same
// XDG_RUNTIME_DIR as this process.
extern char** environ;

namespace {

using namespace platform::detail;

// What the window procedure returns for WM_COPYDATA. Finding it in a reply shows that the value
// came from the window itself.
constexpr uintptr_t kAnswer = 42;
// A span, not a point in time: callers add it to realMilliseconds() because connectToWindowSocket
// takes an absolute deadline.
constexpr int64_t kConnectMs = 2000;
// Lies in the range Windows reserves for applications, so no system message can end the pump by
// accident.
constexpr UINT kWakeUp = WM_APP + 1;

// One recorded message. The bytes are copied because the sender's data is valid only while the
// message is being handled.
struct Received {
    uintptr_t dwData;
    WPARAM wParam;
    std::string bytes;
};
// Global because a window procedure is a plain function that gets no fixture. It needs no lock:
// only the thread that pumps the window appends to it, and the tests read it on that same thread.
std::vector<Received> received;

LRESULT recordCopyData(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COPYDATA)
        return DefWindowProc(hWnd, message, wParam, lParam);
    const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // The length comes from cbData, not from a terminator, so embedded and trailing NULs stay
    // visible to the checks.
    received.push_back({record->dwData, wParam, std::string(static_cast<const char*>(record->lpData), record->cbData)});
    return static_cast<LRESULT>(kAnswer);
}

// The first instance: a top-level window of its own class that records
// every WM_COPYDATA it is sent.
class FirstInstance : public testing::Test {
protected:
    void SetUp() override
    {
        received.clear();
        // The process id keeps test runs that go on at the same time from answering for each
        // other's class.
        m_className = "KulisseHandOver" + std::to_string(::getpid());
        WNDCLASS wc{};
        wc.lpfnWndProc = recordCopyData;
        wc.lpszClassName = m_className.c_str();
        ASSERT_NE(RegisterClass(&wc), 0);
        m_window = CreateWindowEx(0, m_className.c_str(), "Erste", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override
    {
        // The window goes first: a class that still has windows cannot be unregistered.
        DestroyWindow(m_window);
        UnregisterClass(m_className.c_str(), nullptr);
    }

    // Runs the window's messages until a kWakeUp arrives.
    void pumpUntilWoken()
    {
        // GetMessage gives 0 for WM_QUIT and -1 for an error. Both end the loop too, so returning
        // does not by itself prove that the wake-up came.
        MSG msg{};
        while (GetMessage(&msg, nullptr, 0, 0) > 0 && msg.message != kWakeUp)
            DispatchMessage(&msg);
    }

    // Starts the peer process and pumps until it has ended; its exit code.
    int runPeer(const std::vector<std::string>& arguments)
    {
        // argv points into these strings, so the list has to be complete before the first pointer
        // is taken; a later insertion could move them.
        std::vector<std::string> all{KULISSE_HANDOVER_PEER};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        // posix_spawn returns its error number directly. The -1 stays apart from the peer's exit
        // codes, which the tests expect to be 0, 10 or 11.
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return -1;
        int status = -1;
        // waitpid blocks, and the peer may itself be waiting for this window's answer. Waiting on
        // the test thread would therefore stop both sides. The wake-up is posted only once the
        // status is stored.
        std::thread reaper([&] {
            ::waitpid(child, &status, 0);
            PostMessage(m_window, kWakeUp, 0, 0);
        });
        pumpUntilWoken();
        // The join makes the thread's write to status visible here and keeps the captured locals
        // alive until the thread is done.
        reaper.join();
        // A peer killed by a signal has no exit code and counts as -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string m_className;
    HWND m_window = nullptr;
};

TEST_F(FirstInstance, SecondProcessRestoresTheWindowAndHandsOverTheExactBytes)
{
    const std::string mutex = m_className + "_mutex";
    // Held until the peer has run twice, so that the peer finds the name taken and behaves as a
    // second instance.
    const HANDLE own = CreateMutex(nullptr, TRUE, mutex.c_str());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    const UINT command = RegisterWindowMessage("WM_ZnCOMMAND");
    // Shell metacharacters and Windows-1252 bytes travel as they are.
    const std::string text = m_className + "C:\\Spiele\\Level 1 $(rm -rf) ;|&\xE4\xDF.dat";
    // Minimized and in the background, so that the visible, restored and foreground window checked
    // below can only be the peer's doing.
    ShowWindow(m_window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(m_window));
    ASSERT_NE(GetForegroundWindow(), m_window);

    // The command number comes back as dwData and the text as the data, as the checks below show.
    EXPECT_EQ(runPeer({mutex, m_className, std::to_string(command), text, std::to_string(kAnswer)}), 0);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].dwData, command);
    EXPECT_EQ(received[0].wParam, 0u);
    // The terminator is part of the data handed over, hence one byte more than the text.
    EXPECT_EQ(received[0].bytes, text + std::string(1, '\0'));
    EXPECT_FALSE(IsIconic(m_window));
    EXPECT_TRUE(IsWindowVisible(m_window));
    EXPECT_EQ(GetForegroundWindow(), m_window);

    // A class nobody has: the peer finds no window.
    EXPECT_EQ(runPeer({mutex, m_className + "X", "1", "x", "0"}), 11);
    CloseHandle(own);
    // With the mutex gone the peer is a first instance itself.
    EXPECT_EQ(runPeer({mutex, m_className, "1", "x", "0"}), 10);
    // Still the one record from the first run: neither of the two later peers delivered anything.
    EXPECT_EQ(received.size(), 1u);
}

TEST(NamedMutex, NameIsTakenUntilItsLastHandleCloses)
{
    // Slashes, dots and a backslash would lead elsewhere if the name were used as a path just as
    // it is.
    const char* const name = "Firma_Spiel_1_Default/../x\\y";
    HANDLE first = CreateMutex(nullptr, TRUE, name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateMutex(nullptr, TRUE, name);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE otherCase = CreateMutex(nullptr, TRUE, "firma_spiel_1_default/../x\\y");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);  // names compare exactly, as in Win32

    // Only the thread that made it owns it; released, it still exists.
    EXPECT_FALSE(ReleaseMutex(second));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    EXPECT_TRUE(ReleaseMutex(first));
    // One release used up the ownership that came with creation, so the next one has nothing to
    // give back.
    EXPECT_FALSE(ReleaseMutex(first));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);

    CloseHandle(first);
    HANDLE third = CreateMutex(nullptr, TRUE, name);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);  // `second` still holds it
    // These are the last two handles to the name. Only after both are closed does creating it
    // again report ERROR_SUCCESS.
    CloseHandle(second);
    CloseHandle(third);
    HANDLE fresh = CreateMutex(nullptr, TRUE, name);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(fresh);
    CloseHandle(otherCase);

    // Without a name there is nothing to meet again, so a second such mutex is also new and not
    // ERROR_ALREADY_EXISTS.
    HANDLE unnamed = CreateMutex(nullptr, FALSE, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE unnamedToo = CreateMutex(nullptr, FALSE, "");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(unnamed);
    CloseHandle(unnamedToo);
}

TEST(FindWindow, MatchesTopLevelWindowsByClassAndTitleWithoutRegardToCase)
{
    WNDCLASS wndClass{};
    wndClass.lpfnWndProc = DefWindowProc;
    wndClass.lpszClassName = "Suchklasse";
    ASSERT_TRUE(AfxRegisterClass(&wndClass));
    // A registered class is not enough; there has to be a window of it.
    EXPECT_EQ(FindWindow("Suchklasse", nullptr), nullptr);

    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, "Suchklasse", "Haupt", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, "Suchklasse", "Kind", WS_CHILD, 0, 0, 5, 5, main.GetSafeHwnd(), nullptr));
    EXPECT_EQ(FindWindow("SUCHKLASSE", nullptr), main.GetSafeHwnd());
    EXPECT_EQ(FindWindow("Suchklasse", "Haupt"), main.GetSafeHwnd());
    EXPECT_EQ(FindWindow("Suchklasse", "HAUPT"), main.GetSafeHwnd());
    // The child has the right class and title, but only top-level windows are searched.
    EXPECT_EQ(FindWindow("Suchklasse", "Kind"), nullptr);
    EXPECT_EQ(FindWindow(nullptr, "Haupt"), main.GetSafeHwnd());  // a null class matches any
    EXPECT_EQ(FindWindow("NoSuchClass", nullptr), nullptr);
    child.DestroyWindow();
    main.DestroyWindow();
    EXPECT_EQ(FindWindow("Suchklasse", nullptr), nullptr);
}

TEST(RuntimeFolder, OnlyTheUsersOwnRealFolderWithMode0700)
{
    const std::string base = std::string(std::getenv("HOME")) + "/rt";
    std::filesystem::create_directories(base);
    struct Case {
        const char* name;
        mode_t mode;
        bool accepted;
    };
    // Only exactly 0700 passes. Any right for group or others is refused, even mere entry as in
    // 0711, and so is 0500, where the owner cannot write.
    const Case cases[] = {{"private", 0700, true}, {"group", 0750, false}, {"open", 0755, false},
                          {"enterable", 0711, false}, {"noWrite", 0500, false}};
    for (const Case& c : cases) {
        const std::string path = base + "/" + c.name;
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        // mkdir's mode is cut by the umask; chmod sets the exact bits the case asks for.
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        EXPECT_EQ(isPrivateFolder(path, true), c.accepted) << c.name;
        ::chmod(path.c_str(), 0700);
    }
    // Points at the folder accepted above, so the refusal can only be due to the link.
    const std::string link = base + "/link";
    ASSERT_EQ(::symlink((base + "/private").c_str(), link.c_str()), 0);
    EXPECT_FALSE(isPrivateFolder(link, true));
    EXPECT_FALSE(isPrivateFolder(base + "/missing", true));
    ::close(::open((base + "/file").c_str(), O_CREAT | O_WRONLY, 0700));
    // The mode would do, but it is a file and not a folder.
    EXPECT_FALSE(isPrivateFolder(base + "/file", true));
}

TEST(RuntimeFolder, AnXdgFolderOthersMayEnterIsNotUsed)
{
    // The test environment has to set this variable: the string is built from it directly and is
    // the folder expected at the end.
    const std::string saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string open = std::string(std::getenv("HOME")) + "/openrun";
    ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
    ::chmod(open.c_str(), 0755);
    setenv("XDG_RUNTIME_DIR", open.c_str(), 1);
    const auto chosen = runtimeFolder();
    // Put back before the checks, because the last one asks for the folder again and the tests
    // that follow need it too.
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    // An empty result would become `open` here and fail, so the test demands that another folder
    // is chosen, not merely that this one is refused.
    EXPECT_NE(chosen.value_or(open), open);
    EXPECT_EQ(runtimeFolder(), saved);
}

// Requests written straight to the class's socket, as a hostile program of
// the same user could.
class RawSocket : public FirstInstance {
protected:
    // Gives an empty descriptor when the class has no socket path or the deadline passes; callers
    // have to test it.
    UniqueFd connect()
    {
        const auto path = windowSocketPath(m_className);
        return path ? connectToWindowSocket(*path, realMilliseconds() + kConnectMs) : UniqueFd();
    }

    // A header that is valid for the fixture's window. The tests spoil one field at a time, so a
    // refusal can be put down to that field. The 7 comes back as dwData.
    RequestHeader copyHeader(uint32_t dataLength) const
    {
        return RequestHeader{kRequestMagic, static_cast<uint32_t>(RequestKind::CopyData),
                             reinterpret_cast<uintptr_t>(m_window), 7, static_cast<uint32_t>(m_className.size()),
                             kNoTitle, dataLength, 1000};
    }

    // Sends the bytes, ends the writing side and reads what comes back.
    std::string exchange(const std::string& bytes)
    {
        const UniqueFd fd = connect();
        if (!fd)
            return "no connection";
        // The result is ignored on purpose: the receiver may hang up on a bad header before it has
        // read everything. Ending the writing side afterwards lets it see that a short request is
        // over instead of waiting for the rest.
        writeFully(fd.get(), bytes.data(), bytes.size(), -1);
        ::shutdown(fd.get(), SHUT_WR);
        std::string answer;
        char buffer[64];
        ssize_t got = 0;
        // Ends when the receiver closes or on an error. An empty answer thus means a dropped
        // request, while a failed connect gives its own text.
        while ((got = ::recv(fd.get(), buffer, sizeof buffer, 0)) > 0)
            answer.append(buffer, static_cast<size_t>(got));
        return answer;
    }

    // The header travels as its memory image, which works because both ends run on the same
    // machine.
    static std::string bytesOf(const RequestHeader& header)
    {
        return std::string(reinterpret_cast<const char*>(&header), sizeof header);
    }
};

TEST_F(RawSocket, MalformedRecordsAreDroppedUnanswered)
{
    const std::string payload = "Firma_Spiel_1.00.000_Defaultfile.dat";
    RequestHeader tooLong = copyHeader(platform::kMaxCopyDataBytes + 1);
    RequestHeader huge = copyHeader(0xFFFFFFFF);
    RequestHeader badMagic = copyHeader(static_cast<uint32_t>(payload.size()));
    badMagic.magic ^= 1;
    RequestHeader badKind = copyHeader(static_cast<uint32_t>(payload.size()));
    badKind.kind = 9;
    RequestHeader otherWindow = copyHeader(static_cast<uint32_t>(payload.size()));
    otherWindow.window = 0x10;
    RequestHeader longClass = copyHeader(static_cast<uint32_t>(payload.size()));
    longClass.classLength = kMaxClassNameBytes + 1;
    const RequestHeader fine = copyHeader(static_cast<uint32_t>(payload.size()));
    RequestHeader otherClass = fine;
    // The matching case also sends the name one character shorter, so the record is consistent in
    // itself and only names a class that is not this one.
    otherClass.classLength -= 1;
    RequestHeader showWithData = fine;
    // The data length stays set, which makes this a Show request that carries data.
    showWithData.kind = static_cast<uint32_t>(RequestKind::Show);

    const std::string complete = bytesOf(fine) + m_className + payload;
    const std::pair<const char*, std::string> cases[] = {
        {"cbData beyond the bound", bytesOf(tooLong) + m_className + payload},
        {"cbData 0xFFFFFFFF", bytesOf(huge) + m_className + payload},
        {"truncated data", complete.substr(0, complete.size() - 1)},
        {"truncated header", complete.substr(0, sizeof(RequestHeader) - 3)},
        {"bad magic", bytesOf(badMagic) + m_className + payload},
        {"unknown kind", bytesOf(badKind) + m_className + payload},
        {"window not published", bytesOf(otherWindow) + m_className + payload},
        {"class name beyond the bound", bytesOf(longClass) + std::string(kMaxClassNameBytes + 1, 'K') + payload},
        {"another class", bytesOf(otherClass) + m_className.substr(0, m_className.size() - 1) + payload},
        {"data on a call that takes none", bytesOf(showWithData) + m_className + payload},
        {"empty", ""},
    };
    // Runs on the test thread without pumping. That works because a dropped record needs nothing
    // from the window.
    for (const auto& [name, bytes] : cases)
        EXPECT_EQ(exchange(bytes), "") << name;
    // Delivers whatever might have been queued, so that the empty list proves no malformed record
    // got as far as the window.
    dispatchQueuedMessages();
    EXPECT_TRUE(received.empty());

    // The socket still serves a well-formed record afterwards.
    std::string reply;
    // This record is accepted and needs the window procedure, so it is sent from a second thread
    // while this one pumps.
    std::thread sender([&] {
        reply = exchange(complete);
        PostMessage(m_window, kWakeUp, 0, 0);
    });
    pumpUntilWoken();
    sender.join();
    // Checked before the copy, which would otherwise read past a shorter reply.
    ASSERT_EQ(reply.size(), sizeof(Reply));
    Reply answer{};
    std::memcpy(&answer, reply.data(), sizeof answer);
    EXPECT_EQ(answer.status, 1u);
    EXPECT_EQ(answer.value, kAnswer);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].dwData, 7u);
    EXPECT_EQ(received[0].bytes, payload);
}

} // namespace

namespace {

TEST_F(RawSocket, FindAnswersTheWindowOfAMatchingTitle)
{
    // Called on the test thread, which then blocks in the read, so a Find has to be answered
    // without the window handling messages. Status 99 marks a failed exchange and cannot be
    // mistaken for the 0 of "no such window".
    const auto ask = [&](std::optional<std::string> title) {
        Request request;
        request.header.kind = static_cast<uint32_t>(RequestKind::Find);
        request.className = m_className;
        request.title = std::move(title);
        const UniqueFd fd = connect();
        Reply reply{};
        if (!fd || !writeRequest(fd.get(), request, -1) || !readFully(fd.get(), &reply, sizeof reply, -1))
            return Reply{99, 0, 0};
        return reply;
    };
    const uint64_t window = reinterpret_cast<uintptr_t>(m_window);
    // No title at all matches any title.
    EXPECT_EQ(ask(std::nullopt).value, window);
    EXPECT_EQ(ask("ERSTE").value, window);
    EXPECT_EQ(ask("Zweite").status, 0u);
    // Seven bytes: "Erste", a NUL and an x. A comparison that stopped at the NUL would find the
    // window; the whole length counts.
    EXPECT_EQ(ask(std::string("Erste\0x", 7)).status, 0u);
}

// A first instance that does not get to its messages: the hand-over ends
// after 5 s of the receiver's platform clock, whatever the sender allowed,
// and the window never sees the withdrawn record.
TEST_F(RawSocket, AHandOverTheWindowDoesNotTakeTimesOutAfterFiveSeconds)
{
    // Switched before the sender starts, so that the receiver's wait is measured on the manual
    // clock from its beginning.
    platform::enableManualClock();
    RequestHeader header = copyHeader(4);
    header.timeout = INFINITE;
    std::string reply = "none yet";
    std::thread sender([&] { reply = exchange(bytesOf(header) + m_className + "data"); });
    // The clock may move only once the receiver is waiting. Advanced earlier, the five seconds
    // would be over before the wait began, and nothing would end it.
    ASSERT_TRUE(platform::waitForBlockedThreads(1));
    platform::advanceClock(platform::kHandOverTimeoutMs);
    sender.join();
    platform::disableManualClock();
    ASSERT_EQ(reply.size(), sizeof(Reply));
    Reply answer{};
    std::memcpy(&answer, reply.data(), sizeof answer);
    EXPECT_EQ(answer.status, 0u);
    // The window gets to its messages only now, after the sender was told status 0, and must find
    // nothing left to handle.
    dispatchQueuedMessages();
    EXPECT_TRUE(received.empty());
}

// Peers of the user that hold connections open without finishing a request,
// each kind many times over: a real second instance still hands its file
// over at once.
TEST_F(RawSocket, HeldConnectionsDoNotDelayASecondInstance)
{
    const std::string mutex = m_className + "_load";
    const HANDLE own = CreateMutex(nullptr, TRUE, mutex.c_str());
    ASSERT_NE(own, nullptr);
    // The data length of 8 fits the eight digits, so this request is complete once its last byte
    // arrives.
    const std::string request = bytesOf(copyHeader(8)) + m_className + "12345678";
    const RequestHeader beyond = copyHeader(platform::kMaxCopyDataBytes + 1);
    const RequestHeader largest = copyHeader(platform::kMaxCopyDataBytes);
    struct Case {
        const char* name;
        size_t connections;
        std::string bytes;  // sent at once, or one byte at a time when trickled
        bool trickled;
    };
    const Case cases[] = {
        {"silent", 50, "", false},
        {"silent, more than are served at once", 100, "", false},
        {"slow", 50, request, true},
        {"truncated", 50, request.substr(0, request.size() - 1), false},
        {"header cut short", 50, request.substr(0, 5), false},
        {"oversize", 50, bytesOf(beyond) + m_className + std::string(65536, 'x'), false},
        {"largest, one byte short", 50,
         bytesOf(largest) + m_className + std::string(platform::kMaxCopyDataBytes - 1, 'x'), false},
    };
    for (const Case& c : cases) {
        // Lives for one case: its connections close before the next case opens its own.
        std::vector<UniqueFd> held;
        for (size_t i = 0; i < c.connections; ++i) {
            held.push_back(connect());
            ASSERT_TRUE(held.back()) << c.name << ", connection " << i;
            if (!c.trickled)
                writeFully(held.back().get(), c.bytes.data(), c.bytes.size(), realMilliseconds() + kConnectMs);
        }
        std::atomic<bool> handedOver{false};
        // Started for every case so that the join below needs no condition; without trickling the
        // loop ends at once.
        std::thread trickle([&] {
            for (size_t at = 0; c.trickled && !handedOver && at < c.bytes.size(); ++at) {
                // The flags keep a full connection from blocking the others, and one the receiver
                // has closed from raising SIGPIPE.
                for (const UniqueFd& fd : held)
                    ::send(fd.get(), &c.bytes[at], 1, MSG_DONTWAIT | MSG_NOSIGNAL);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        // The list grows from case to case, so each case counts from here.
        const size_t before = received.size();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(runPeer({mutex, m_className, "5", c.name, std::to_string(kAnswer)}), 0) << c.name;
        // Measured on the steady clock: the hand-over has to finish before the time at which a
        // stuck one would be given up.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(platform::kHandOverTimeoutMs))
            << c.name;
        // Set before the join, so that the trickling thread stops after at most one more round.
        handedOver = true;
        trickle.join();
        // Exactly one more record: the peer's, and none from the held connections. It is asserted
        // after the join because leaving with a running std::thread would end the program.
        ASSERT_EQ(received.size(), before + 1) << c.name;
        EXPECT_EQ(received.back().bytes, c.name + std::string(1, '\0')) << c.name;
    }
    CloseHandle(own);
}

// A listener that does not accept: once its backlog is full a connect is
// refused at once and retried, so it ends at its deadline, and it gets in
// as soon as the listener takes a waiting connection.
TEST(WindowSocket, AConnectToAFullBacklogRetriesUntilItsDeadline)
{
    const std::string path = runtimeFolder().value() + "/full-backlog-" + std::to_string(::getpid()) + ".sock";
    ::unlink(path.c_str());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies the terminator as well; the path has to fit into sun_path together with it.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_EQ(::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener.get(), 1), 0);
    std::vector<UniqueFd> waiting;
    // How many connections a backlog of 1 really takes is up to the kernel, so the loop fills it
    // until a connect fails. The bound of 16 keeps it from running on if none ever does.
    for (;;) {
        UniqueFd fd = connectToWindowSocket(path, realMilliseconds() + 200);
        if (!fd)
            break;
        waiting.push_back(std::move(fd));
        ASSERT_LT(waiting.size(), 16u);
    }
    // The deadline is already now, so a full backlog has to fail without any wait.
    EXPECT_FALSE(connectToWindowSocket(path, realMilliseconds()));
    // Takes one waiting connection and so makes room. It does not matter whether this happens
    // before or during the connect below.
    std::thread acceptor([&] { UniqueFd taken(::accept(listener.get(), nullptr, nullptr)); });
    EXPECT_TRUE(connectToWindowSocket(path, realMilliseconds() + 5000));
    acceptor.join();
    ::unlink(path.c_str());
}

// Another process of the user answering for a class holds its lock file.
TEST(WindowDirectory, TakesOverALeftSocketButNotALiveOwner)
{
    const auto windowOf = [](const std::string& className) {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = className.c_str();
        RegisterClass(&wc);
        return CreateWindowEx(0, className.c_str(), "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    };
    const std::string folder = runtimeFolder().value();

    const std::string left = "KulisseLeftBehind";
    // A plain file created at this path stands for what an ended process left behind. Nobody holds
    // the lock, so the new window may replace it.
    const std::string leftPath = windowSocketPath(left).value();
    ::close(::open(leftPath.c_str(), O_CREAT | O_WRONLY, 0600));
    const HWND first = windowOf(left);
    EXPECT_TRUE(ownsClassSocket(left));
    // Connecting succeeds only if a listening socket has taken the place of the plain file.
    EXPECT_TRUE(connectToWindowSocket(leftPath, realMilliseconds() + 2000));

    const std::string taken = "KulisseTakenElsewhere";
    // The name is in capitals because window classes compare without regard to case, so all
    // spellings have to lead to one lock file.
    const std::string lockPath = folder + "/" + runtimeFileName("window", "KULISSETAKENELSEWHERE", ".lock");
    const UniqueFd otherOwner(::open(lockPath.c_str(), O_CREAT | O_RDWR, 0600));
    // flock belongs to the open file description, not to the process. This separate open therefore
    // conflicts with the directory's own, just as one in another process would.
    ASSERT_EQ(::flock(otherOwner.get(), LOCK_EX | LOCK_NB), 0);
    const HWND second = windowOf(taken);
    EXPECT_FALSE(ownsClassSocket(taken));
    EXPECT_EQ(FindWindow(taken.c_str(), nullptr), second);  // this process's own window still

    DestroyWindow(first);
    DestroyWindow(second);
}

} // namespace
