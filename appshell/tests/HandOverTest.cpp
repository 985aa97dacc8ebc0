// The single-instance hand-over between processes: the host program
// (tests/peer/HandOverApp.cpp) runs as the first instance and as the second
// ones, and the test reads what each reports.
#include <platform/MessageQueue.h>
#include <platform/SingleInstance.h>
#include <platform/Window.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Every wait ends as soon as its condition holds; the bound only keeps a
// broken hand-over from hanging the test.
constexpr std::chrono::milliseconds kBound{10000};
constexpr int kNotStarted = 3;

using Lines = std::vector<std::string>;

std::string programCode(const std::string& profile)
{
    return "Testfirma_Uebergabe_1.00.000_" + profile;
}

std::string hex(const std::string& bytes)
{
    std::string out;
    for (unsigned char byte : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        out += pair;
    }
    return out;
}

// The line the host prints for event 0x06000009 with this payload.
std::string handOverLine(const std::string& payload)
{
    char tag[16];
    std::snprintf(tag, sizeof tag, "%x", RegisterWindowMessage("WM_ZnCOMMAND"));
    return std::string("copydata ") + tag + " " + hex(payload);
}

std::string homeFile(const std::string& name)
{
    return std::string(std::getenv("HOME")) + "/Spiele/" + name;
}

// One run of the host program with its standard output on a pipe. A process
// still running when the object goes is killed.
class HostProcess {
public:
    HostProcess(const std::string& profile, int mode, int handOversToQuit,
                const std::optional<std::string>& file = std::nullopt)
    {
        std::vector<std::string> arguments{KULISSE_HANDOVER_APP, profile, std::to_string(mode),
                                           std::to_string(handOversToQuit)};
        if (file)
            arguments.push_back(*file);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        m_output = ends[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
    }
    ~HostProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0)
            ::close(m_output);
    }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    // The next line the process reports; nothing when its output ended or
    // the bound passed first.
    std::optional<std::string> nextLine()
    {
        const auto deadline = std::chrono::steady_clock::now() + kBound;
        for (;;) {
            if (const size_t end = m_pending.find('\n'); end != std::string::npos) {
                std::string line = m_pending.substr(0, end);
                m_pending.erase(0, end + 1);
                return line;
            }
            if (!readMore(deadline))
                return std::nullopt;
        }
    }

    // Collects the remaining lines until the process has ended and answers
    // its exit code; -1 when it did not end within the bound or was killed.
    int finish(Lines& rest)
    {
        rest.clear();
        while (std::optional<std::string> line = nextLine())
            rest.push_back(*line);
        if (!m_ended || m_pid <= 0)
            return -1;
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    bool readMore(std::chrono::steady_clock::time_point deadline)
    {
        while (!m_ended && m_output >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd ready{m_output, POLLIN, 0};
            const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled <= 0)
                return false;
            char chunk[4096];
            const ssize_t got = ::read(m_output, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                m_ended = true;
                return false;
            }
            m_pending.append(chunk, static_cast<size_t>(got));
            return true;
        }
        return false;
    }

    pid_t m_pid = -1;
    int m_output = -1;
    bool m_ended = false;
    std::string m_pending;
};

// Sends a record with these bytes as its data, as any process of the user
// can; whether the platform delivered it.
bool sendRecord(HWND window, const std::string& bytes)
{
    COPYDATASTRUCT record{RegisterWindowMessage("WM_ZnCOMMAND"), static_cast<DWORD>(bytes.size()),
                          const_cast<char*>(bytes.data())};
    uintptr_t answer = 0;
    return SendMessageTimeout(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record), SMTO_NORMAL,
                              platform::kHandOverTimeoutMs, &answer) != 0;
}

std::string withNul(const std::string& text)
{
    return text + std::string(1, '\0');
}

TEST(HandOver, ModeZeroSecondInstancesHandTheirFileToTheFirstAndExit)
{
    const std::string profile = "ModusNull";
    HostProcess first(profile, 0, 2);
    ASSERT_EQ(first.nextLine(), "started");
    const HWND firstWindow = FindWindow(programCode(profile).c_str(), nullptr);
    ASSERT_NE(firstWindow, nullptr);
    ShowWindow(firstWindow, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(firstWindow));

    // C: is the home folder; the UTF-8 argument arrives in Windows-1252.
    Lines rest;
    HostProcess withFile(profile, 0, 0, homeFile("Level 1 $(x);\xC3\xA4.dat"));
    EXPECT_EQ(withFile.finish(rest), kNotStarted);
    EXPECT_EQ(rest, Lines{});
    EXPECT_EQ(first.nextLine(), handOverLine(withNul("C:\\Spiele\\Level 1 $(x);\xE4.dat")));
    EXPECT_FALSE(IsIconic(firstWindow));

    // Without a file the program code alone travels, and the first is told.
    HostProcess withoutFile(profile, 0, 0);
    EXPECT_EQ(withoutFile.finish(rest), kNotStarted);
    EXPECT_EQ(rest, Lines{});
    EXPECT_EQ(first.nextLine(), handOverLine(withNul("")));

    EXPECT_EQ(first.finish(rest), 0);
    EXPECT_EQ(rest, Lines{});
}

TEST(HandOver, ModeOneStartsASecondInstanceOnlyWithAFile)
{
    const std::string profile = "ModusEins";
    HostProcess first(profile, 1, 1);
    ASSERT_EQ(first.nextLine(), "started");

    Lines rest;
    HostProcess withoutFile(profile, 1, 0);
    EXPECT_EQ(withoutFile.finish(rest), kNotStarted);
    EXPECT_EQ(rest, Lines{});

    // It hands its file to its own window, before its start hook.
    HostProcess withFile(profile, 1, 0, homeFile("Zwei.dat"));
    EXPECT_EQ(withFile.finish(rest), 0);
    EXPECT_EQ(rest, (Lines{handOverLine(withNul("C:\\Spiele\\Zwei.dat")), "started"}));

    // The first got nothing from either: the record sent now is its first.
    const HWND firstWindow = FindWindow(programCode(profile).c_str(), nullptr);
    ASSERT_NE(firstWindow, nullptr);
    ASSERT_TRUE(sendRecord(firstWindow, withNul(programCode(profile) + "Ende.dat")));
    EXPECT_EQ(first.nextLine(), handOverLine(withNul("Ende.dat")));
    EXPECT_EQ(first.finish(rest), 0);
    EXPECT_EQ(rest, Lines{});
}

TEST(HandOver, MalformedRecordsReachTheFirstInstanceAsNoEvent)
{
    const std::string profile = "Fremd";
    const std::string code = programCode(profile);
    HostProcess first(profile, 0, 1);
    ASSERT_EQ(first.nextLine(), "started");
    const HWND firstWindow = FindWindow(code.c_str(), nullptr);
    ASSERT_NE(firstWindow, nullptr);

    std::string upperCode = code;
    for (char& c : upperCode)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        const char* name;
        std::string bytes;
        bool delivered;  // carried by the platform, dropped by the application
    };
    const Case cases[] = {
        {"another program code", withNul(programCode("Andere") + "x.dat"), true},
        {"the program code in other case", withNul(upperCode + "x.dat"), true},
        {"the program code cut short", withNul(code.substr(0, code.size() - 1)), true},
        {"the program code without its NUL", code, true},
        {"no NUL", code + "x.dat", true},
        {"a NUL inside the name", withNul(code + std::string("x\0.dat", 6)), true},
        {"empty", "", true},
        {"beyond the bound", withNul(code + std::string(platform::kMaxCopyDataBytes - code.size(), 'a')), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sendRecord(firstWindow, c.bytes), c.delivered) << c.name;

    // A record of exactly the bound is taken, and it is the first event. Its
    // report outgrows the pipe, so it is read while the record is answered.
    const std::string name(platform::kMaxCopyDataBytes - code.size() - 1, 'a');
    bool delivered = false;
    std::thread sender([&] { delivered = sendRecord(firstWindow, withNul(code + name)); });
    EXPECT_EQ(first.nextLine(), handOverLine(withNul(name)));
    sender.join();
    EXPECT_TRUE(delivered);
    Lines rest;
    EXPECT_EQ(first.finish(rest), 0);
    EXPECT_EQ(rest, Lines{});
}

} // namespace
