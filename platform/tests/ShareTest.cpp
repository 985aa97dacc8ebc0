// Share modes: within the process through the table of open files, across
// processes through open-file-description locks.
#include <platform/FileApi.h>

#include <testsupport/TempTree.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;

struct OpenMode {
    DWORD access;
    DWORD share;
    DWORD creation;
};
// The three modes of the engine's disk file: read shared, update and create exclusive.
constexpr OpenMode kRead{GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING};
constexpr OpenMode kUpdate{kReadWrite, 0, OPEN_EXISTING};
constexpr OpenMode kCreate{kReadWrite, 0, CREATE_ALWAYS};

HANDLE open(const std::string& path, const OpenMode& mode)
{
    return CreateFile(path.c_str(), mode.access, mode.share, nullptr, mode.creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Another process that opens files when asked and keeps them open until it
// is destroyed. It is forked before the test opens anything, so its copy of
// the table of open files is empty and only the locks can stop it.
class OtherProcess {
public:
    OtherProcess()
    {
        int requests[2];
        int answers[2];
        if (pipe(requests) != 0 || pipe(answers) != 0)
            return;
        m_child = fork();
        if (m_child == 0) {
            close(requests[1]);
            close(answers[0]);
            serve(requests[0], answers[1]);
        }
        close(requests[0]);
        close(answers[1]);
        m_requests = requests[1];
        m_answers = answers[0];
    }
    ~OtherProcess()
    {
        close(m_requests);
        close(m_answers);
        int status = 0;
        if (m_child > 0)
            waitpid(m_child, &status, 0);
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    // The child's last error after its open: ERROR_SUCCESS when it holds the file.
    DWORD open(const std::string& path, const OpenMode& mode)
    {
        const Request request{mode, static_cast<uint32_t>(path.size())};
        DWORD error = ERROR_GEN_FAILURE;
        if (write(m_requests, &request, sizeof(request)) != sizeof(request)
            || write(m_requests, path.data(), path.size()) != static_cast<ssize_t>(path.size())
            || read(m_answers, &error, sizeof(error)) != sizeof(error))
            ADD_FAILURE() << "the other process does not answer";
        return error;
    }

private:
    struct Request {
        OpenMode mode;
        uint32_t pathLength;
    };

    [[noreturn]] static void serve(int requests, int answers)
    {
        std::vector<HANDLE> held;
        Request request;
        while (read(requests, &request, sizeof(request)) == sizeof(request)) {
            std::string path(request.pathLength, '\0');
            if (read(requests, path.data(), path.size()) != static_cast<ssize_t>(path.size()))
                break;
            const HANDLE file = ::open(path, request.mode);
            const DWORD error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
            if (file != INVALID_HANDLE_VALUE)
                held.push_back(file);
            if (write(answers, &error, sizeof(error)) != sizeof(error))
                break;
        }
        _exit(0); // the files close with the process; the test's own cleanup must not run here
    }

    pid_t m_child = -1;
    int m_requests = -1;
    int m_answers = -1;
};

TEST(ShareModes, WithinTheProcessFollowTheWindowsRule)
{
    TempTree tree;
    const std::string path = tree.windows("shared.dat");
    struct Case {
        const char* what;
        OpenMode first;
        OpenMode second;
        bool secondOpens;
    };
    const Case cases[] = {
        {"two readers", kRead, kRead, true},
        {"reader, then updater", kRead, kUpdate, false},
        {"updater, then reader", kUpdate, kRead, false},
        {"two updaters", kUpdate, kUpdate, false},
        {"reader, then creator", kRead, kCreate, false},
        {"creator, then reader", kCreate, kRead, false},
        // The second wants to write, which the first does not share: the
        // locks alone would let it in, the table does not.
        {"reader, then sharing writer", kRead, {GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING}, false},
        {"both share everything", {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING},
         {kReadWrite, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING}, true},
    };
    for (const Case& c : cases) {
        tree.file("shared.dat", "content");
        const HANDLE first = open(path, c.first);
        ASSERT_NE(first, INVALID_HANDLE_VALUE) << c.what;
        const HANDLE second = open(path, c.second);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens) << c.what;
        if (second == INVALID_HANDLE_VALUE) {
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION) << c.what;
        } else {
            CloseHandle(second);
        }
        CloseHandle(first);
        // Once the first is closed the second mode opens.
        const HANDLE again = open(path, c.second);
        EXPECT_NE(again, INVALID_HANDLE_VALUE) << c.what;
        CloseHandle(again);
    }
}

TEST(ShareModes, TruncatingOpenNeverEmptiesAFileHeldInTheProcess)
{
    TempTree tree;
    tree.file("save.dat", "precious");
    const HANDLE reader = open(tree.windows("save.dat"), kRead);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(open(tree.windows("SAVE.DAT"), kCreate), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(tree.read("save.dat"), "precious");
    CloseHandle(reader);
}

TEST(ShareModes, AFileHeldForWritingByAnotherProcessDoesNotOpen)
{
    TempTree tree;
    tree.file("save.dat", "precious");
    const std::string path = tree.windows("save.dat");
    // The engine's update mode, and a write-only handle that lets others read
    // but not write (its descriptor cannot carry a shared lock).
    for (const OpenMode& held : {kUpdate, OpenMode{GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING}}) {
        {
            OtherProcess other;
            ASSERT_EQ(other.open(path, held), ERROR_SUCCESS);
            for (const OpenMode& mode : {kRead, kUpdate, kCreate}) {
                EXPECT_EQ(open(path, mode), INVALID_HANDLE_VALUE);
                EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
            }
            EXPECT_EQ(tree.read("save.dat"), "precious");
        }
        // The other process has ended and its lock with it.
        const HANDLE mine = open(path, kUpdate);
        EXPECT_NE(mine, INVALID_HANDLE_VALUE);
        CloseHandle(mine);
    }
}

TEST(ShareModes, ReadersShareAcrossProcessesButKeepWritersOut)
{
    TempTree tree;
    tree.file("data.dat", "precious");
    const std::string path = tree.windows("data.dat");
    OtherProcess other;
    ASSERT_EQ(other.open(path, kRead), ERROR_SUCCESS);
    const HANDLE reader = open(path, kRead);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);
    EXPECT_EQ(open(path, kCreate), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(tree.read("data.dat"), "precious");
    EXPECT_EQ(open(path, kUpdate), INVALID_HANDLE_VALUE);
}

TEST(ShareModes, ClosingOneHandleKeepsTheLockOfAnother)
{
    TempTree tree;
    tree.file("data.dat", "precious");
    const std::string path = tree.windows("data.dat");
    OtherProcess other;
    const HANDLE first = open(path, kRead);
    const HANDLE second = open(path, kRead);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    // Closing a descriptor drops a process's classic record locks on the
    // whole file; the second handle must still keep writers out.
    CloseHandle(first);
    EXPECT_EQ(other.open(path, kCreate), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(tree.read("data.dat"), "precious");
    CloseHandle(second);
    EXPECT_EQ(other.open(path, kUpdate), ERROR_SUCCESS);
}

} // namespace
