// Opening, reading, writing and positioning files through the Win32-shaped calls.
#include <platform/FileApi.h>

#include <testsupport/TempTree.h>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a handle when the test leaves its scope.
class Handle {
public:
    // Takes ownership. The result of a failed open may be passed too: INVALID_HANDLE_VALUE is kept
    // for valid() to report and is never closed.
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle()
    {
        if (valid())
            CloseHandle(m_handle);
    }
    // A copy would close the same handle a second time.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

// With the default share of 0, Win32 lets nobody else open the file until the handle is closed, so
// a test that reopens a file has to end the first Handle's scope before that.
HANDLE open(const std::string& path, DWORD access, DWORD creation, DWORD share = 0)
{
    return CreateFile(path.c_str(), access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;

// Makes a single read from the current position, so it returns at most 256 bytes and depends on
// where earlier calls left the file pointer.
std::string readAll(HANDLE file)
{
    char buffer[256];
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(file, buffer, sizeof(buffer), &got, nullptr));
    return std::string(buffer, got);
}

TEST(CreateFile, DispositionsCreateOpenAndTruncateAsWindowsDoes)
{
    TempTree tree;
    tree.file("old.txt", "old content");
    struct Case {
        const char* name;
        DWORD creation;
        bool opens;
        // Compared after successful opens as well: OPEN_ALWAYS and CREATE_ALWAYS succeed on an
        // existing file and still report ERROR_ALREADY_EXISTS.
        DWORD lastError;
        // Kept apart from name because the two can differ in letter case: opening "OLD.TXT" must
        // reach "old.txt".
        const char* onDisk;       // the file the open must have reached
        const char* contentAfter; // nullptr: that file must not exist afterwards
    };
    // The rows with 0 and 5 expect the disposition itself to be refused, and no file may be left
    // behind by the attempt.
    const Case cases[] = {
        {"old.txt", OPEN_EXISTING, true, ERROR_SUCCESS, "old.txt", "old content"},
        {"OLD.TXT", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old.txt", "old content"},
        {"old.txt", CREATE_NEW, false, ERROR_FILE_EXISTS, "old.txt", "old content"},
        {"Old.Txt", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, "old.txt", ""},
        {"missing.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, "missing.txt", nullptr},
        {"nofolder\\missing.txt", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND, "nofolder", nullptr},
        {"nofolder\\new.txt", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND, "nofolder", nullptr},
        {"new1.txt", CREATE_NEW, true, ERROR_SUCCESS, "new1.txt", ""},
        {"new2.txt", CREATE_ALWAYS, true, ERROR_SUCCESS, "new2.txt", ""},
        {"new3.txt", OPEN_ALWAYS, true, ERROR_SUCCESS, "new3.txt", ""},
        {"new4.txt", 0, false, ERROR_INVALID_PARAMETER, "new4.txt", nullptr},
        {"new5.txt", 5, false, ERROR_INVALID_PARAMETER, "new5.txt", nullptr},
    };
    for (const Case& c : cases) {
        // Puts the content back before each row, since a row such as CREATE_ALWAYS on "Old.Txt"
        // empties the file.
        tree.file("old.txt", "old content");
        Handle file(open(tree.windows(c.name), kReadWrite, c.creation));
        EXPECT_EQ(file.valid(), c.opens) << c.name << " " << c.creation;
        // Read before the disk is inspected, so that it still belongs to the open.
        EXPECT_EQ(GetLastError(), c.lastError) << c.name << " " << c.creation;
        if (c.contentAfter)
            EXPECT_EQ(tree.read(c.onDisk), c.contentAfter) << c.name;
        else
            EXPECT_FALSE(tree.exists(c.onDisk)) << c.name;
    }
    // Names in another letter case reached the existing file.
    EXPECT_FALSE(tree.exists("OLD.TXT"));
    EXPECT_FALSE(tree.exists("Old.Txt"));
}

TEST(CreateFile, RefusesFoldersDevicesAndNamesThatAreNoFile)
{
    TempTree tree;
    tree.folder("sub");
    ASSERT_EQ(mkfifo(tree.path("pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        DWORD creation;
        DWORD error;
    };
    // The spelling decides the error for one and the same folder: "sub" names an entry and gives
    // ERROR_ACCESS_DENIED, while "sub\" and "sub\." do not end in a file name and give
    // ERROR_INVALID_NAME. The disposition makes no difference to that, as "SUB" with CREATE_ALWAYS
    // shows.
    const Case cases[] = {
        {tree.windows("sub"), OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {tree.windows("SUB"), CREATE_ALWAYS, ERROR_ACCESS_DENIED},
        // A FIFO would block the open for ever; it is no regular file.
        {tree.windows("pipe"), OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {tree.windows("sub\\"), CREATE_ALWAYS, ERROR_INVALID_NAME},
        {tree.windows("sub\\.."), CREATE_ALWAYS, ERROR_INVALID_NAME},
        {tree.windows("sub\\."), OPEN_EXISTING, ERROR_INVALID_NAME},
        {tree.windows("*.txt"), CREATE_ALWAYS, ERROR_INVALID_NAME},
        {"C:\\", OPEN_EXISTING, ERROR_INVALID_NAME},
        {"\\\\server\\share\\x.txt", OPEN_EXISTING, ERROR_BAD_PATHNAME},
    };
    for (const Case& c : cases) {
        Handle file(open(c.path, GENERIC_READ, c.creation));
        EXPECT_FALSE(file.valid()) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    // A POSIX file system accepts a star in a name, so CREATE_ALWAYS must refuse the pattern
    // before it reaches the disk.
    EXPECT_FALSE(tree.exists("*.txt"));
}

TEST(FileHandle, ReadsWritesAndSeeks)
{
    TempTree tree;
    Handle file(open(tree.windows("data.bin"), kReadWrite, CREATE_ALWAYS));
    ASSERT_TRUE(file.valid());
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file.get(), "hello world", 11, &done, nullptr));
    EXPECT_EQ(done, 11u);
    EXPECT_EQ(GetFileSize(file.get(), nullptr), 11u);

    // Offset 6 is the first byte after "hello ", so the next five bytes are "world" and the
    // pointer ends at 11, the end of the file.
    EXPECT_EQ(SetFilePointer(file.get(), 6, nullptr, FILE_BEGIN), 6u);
    char buffer[16] = {};
    ASSERT_TRUE(ReadFile(file.get(), buffer, 5, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "world");
    // At the end a read succeeds with nothing transferred.
    ASSERT_TRUE(ReadFile(file.get(), buffer, 5, &done, nullptr));
    EXPECT_EQ(done, 0u);

    // The pointer moves to 11 - 5 = 6, then to 6 - 6 = 0; one more step back would be -1 and is
    // refused.
    EXPECT_EQ(SetFilePointer(file.get(), -5, nullptr, FILE_END), 6u);
    EXPECT_EQ(SetFilePointer(file.get(), -6, nullptr, FILE_CURRENT), 0u);
    EXPECT_EQ(SetFilePointer(file.get(), -1, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(SetFilePointer(file.get(), 0, nullptr, FILE_CURRENT), 0u); // unchanged by the failure
    // The move methods FILE_BEGIN, FILE_CURRENT and FILE_END are 0 to 2, so 3 is none of them.
    EXPECT_EQ(SetFilePointer(file.get(), 0, nullptr, 3), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // Writing past the end extends the file with zeros.
    EXPECT_EQ(SetFilePointer(file.get(), 2, nullptr, FILE_END), 13u);
    // The pointer stands at 11 + 2 = 13. Bytes 11 and 12 were never written, and the one byte at
    // 13 makes the size 14.
    ASSERT_TRUE(WriteFile(file.get(), "!", 1, &done, nullptr));
    EXPECT_EQ(GetFileSize(file.get(), nullptr), 14u);
    ASSERT_TRUE(FlushFileBuffers(file.get()));
    // The length is passed because a string built from the literal alone would stop at the first
    // zero byte.
    EXPECT_EQ(tree.read("data.bin"), std::string("hello world\0\0!", 14));
}

TEST(FileHandle, EachHandleDoesOnlyWhatItsAccessAllows)
{
    TempTree tree;
    tree.file("a.txt", "abc");
    // Starts at a value no call here would produce, so the check for 0 below proves that the
    // refused write resets the count.
    DWORD done = 7;
    {
        Handle reader(open(tree.windows("a.txt"), GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ));
        ASSERT_TRUE(reader.valid());
        EXPECT_FALSE(WriteFile(reader.get(), "x", 1, &done, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        EXPECT_EQ(done, 0u);
        EXPECT_FALSE(FlushFileBuffers(reader.get()));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        // The refused write has not moved the pointer, so the read still starts at the first byte.
        EXPECT_EQ(readAll(reader.get()), "abc");
    }
    {
        // Asks for the file without sharing; the reader's handle was closed at the end of the
        // block above.
        Handle writer(open(tree.windows("a.txt"), GENERIC_WRITE, OPEN_EXISTING));
        ASSERT_TRUE(writer.valid());
        char buffer[4];
        EXPECT_FALSE(ReadFile(writer.get(), buffer, sizeof(buffer), &done, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        // OPEN_EXISTING keeps the content and starts at offset 0, so one byte turns "abc" into
        // "xbc".
        EXPECT_TRUE(WriteFile(writer.get(), "x", 1, &done, nullptr));
    }
    EXPECT_EQ(tree.read("a.txt"), "xbc");
}

TEST(FileHandle, PositionsBeyondFourGigabytesNeedTheHighWord)
{
    TempTree tree;
    tree.file("big.bin");
    constexpr off_t kSize = (off_t{5} << 30) + 3; // 5 GiB and 3 bytes, sparse
    ASSERT_EQ(truncate(tree.path("big.bin").c_str(), kSize), 0);
    Handle file(open(tree.windows("big.bin"), GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ));
    ASSERT_TRUE(file.valid());
    DWORD high = 0;
    // 5 GiB is 0x140000000, so the size splits into high word 1 and low word 0x40000003.
    EXPECT_EQ(GetFileSize(file.get(), &high), 0x40000003u);
    EXPECT_EQ(high, 1u);

    // The end lies beyond 32 bits and no high word was passed to receive the rest, so the call
    // fails instead of returning a cut-off position.
    EXPECT_EQ(SetFilePointer(file.get(), 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // With the high word both halves form one signed 64-bit distance.
    LONG moveHigh = -1;
    // High -1 and low -3 together are the distance -3, so the target is 0x140000003 - 3 =
    // 0x140000000. The low half is returned, and the high half, 1, replaces the distance in
    // moveHigh.
    EXPECT_EQ(SetFilePointer(file.get(), -3, &moveHigh, FILE_END), 0x40000000u);
    EXPECT_EQ(moveHigh, 1);
    moveHigh = -2; // minus 5 GiB
    // The low half -0x40000000 is read as the unsigned 0xC0000000, or 3 GiB, and the high half -2
    // counts as minus 8 GiB: together minus 5 GiB, which leads from the current position exactly
    // to 0.
    EXPECT_EQ(SetFilePointer(file.get(), -0x40000000, &moveHigh, FILE_CURRENT), 0u);
    EXPECT_EQ(moveHigh, 0);
}

TEST(FileHandle, CallsOnHandlesThatAreNoFileFail)
{
    TempTree tree;
    tree.file("a.txt");
    WIN32_FIND_DATA found;
    const HANDLE search = FindFirstFile(tree.windows("*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    char buffer[4];
    DWORD done = 0;
    // The search handle is the telling case: it is open and valid, but of another kind, so a check
    // for null and INVALID_HANDLE_VALUE alone would let it through.
    for (HANDLE handle : {INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr), search}) {
        EXPECT_FALSE(ReadFile(handle, buffer, sizeof(buffer), &done, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(WriteFile(handle, buffer, sizeof(buffer), &done, nullptr));
        EXPECT_EQ(SetFilePointer(handle, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
        EXPECT_EQ(GetFileSize(handle, nullptr), INVALID_FILE_SIZE);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
    // Closing still works, so the refused file calls have left the search intact.
    EXPECT_TRUE(FindClose(search));
}

TEST(FileTime, ConvertsToAndFromTimeT)
{
    const FILETIME epoch = platform::fileTimeFromTimeT(0);
    // A FILETIME counts steps of 100 nanoseconds from the start of 1601. 1970 began 11644473600
    // seconds later, and times 10000000 that is the number expected below.
    const uint64_t ticks = (static_cast<uint64_t>(epoch.dwHighDateTime) << 32) | epoch.dwLowDateTime;
    EXPECT_EQ(ticks, 116444736000000000u);
    // The values include one above the signed 32-bit range (4102444800) and one before 1970
    // (-86400).
    for (time_t seconds : {time_t{0}, time_t{1700000000}, time_t{4102444800}, time_t{-86400}})
        EXPECT_EQ(platform::timeTFromFileTime(platform::fileTimeFromTimeT(seconds)), seconds);
    // One second before 1601 would be a negative count, which the unsigned FILETIME cannot hold;
    // the conversion gives zero instead of wrapping round to a huge time.
    const FILETIME beforeStart = platform::fileTimeFromTimeT(-11644473601);
    EXPECT_EQ(beforeStart.dwLowDateTime, 0u);
    EXPECT_EQ(beforeStart.dwHighDateTime, 0u);
}

} // namespace
