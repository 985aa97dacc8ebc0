// Positioned reads and writes and the read-only file view: the file position
// stays where it was, short reads at the end, access rules as for
// ReadFile/WriteFile, and a view that shows later writes.
#include <platform/FileApi.h>
#include <platform/FileView.h>

#include <testsupport/TempTree.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Owns the handle and closes it at the end of the scope. Opening may fail, so each test checks the
// handle before using it.
struct OpenFile {
    HANDLE handle;
    explicit OpenFile(const std::string& path, DWORD access, DWORD creation = OPEN_EXISTING)
        : handle(CreateFile(path.c_str(), access, FILE_SHARE_READ, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~OpenFile()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    // A copy would close the same handle a second time.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
};

TEST(PositionedFile, TransfersAtAnOffsetLeaveThePositionAlone)
{
    TempTree tree;
    tree.file("data.bin", "0123456789");
    OpenFile file(tree.windows("data.bin"), GENERIC_READ | GENERIC_WRITE);
    ASSERT_NE(file.handle, INVALID_HANDLE_VALUE);
    // A position away from the start makes a transfer that moves it show up in the final ReadFile.
    ASSERT_EQ(SetFilePointer(file.handle, 3, nullptr, FILE_BEGIN), 3u);

    struct Case {
        uint64_t offset;
        DWORD count;
        const char* expected;
    };
    // The file has 10 bytes, so 5 bytes from offset 8 give only "89". Reading at the end or beyond
    // it succeeds with no bytes.
    constexpr Case kReads[] = {{0, 4, "0123"}, {6, 4, "6789"}, {8, 5, "89"}, {10, 3, ""}, {40, 2, ""}};
    for (const Case& c : kReads) {
        char buffer[16] = {};
        // Starts at 99 so that a count of 0 must have been written by the call.
        DWORD got = 99;
        EXPECT_TRUE(platform::readAt(file.handle, c.offset, buffer, c.count, &got)) << c.offset;
        EXPECT_EQ(std::string(buffer, got), c.expected) << c.offset;
    }
    DWORD written = 0;
    // Replaces the last two bytes, "89", and extends the file by two, to 12 bytes.
    ASSERT_TRUE(platform::writeAt(file.handle, 8, "abcd", 4, &written));
    EXPECT_EQ(written, 4u);
    EXPECT_EQ(tree.read("data.bin"), "01234567abcd");
    // The position is still where SetFilePointer put it.
    char next[2] = {};
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(file.handle, next, 2, &got, nullptr));
    EXPECT_EQ(std::string(next, got), "34");
}

TEST(PositionedFile, AccessAndHandlesAreChecked)
{
    TempTree tree;
    tree.file("data.bin", "abc");
    OpenFile reading(tree.windows("data.bin"), GENERIC_READ);
    ASSERT_NE(reading.handle, INVALID_HANDLE_VALUE);
    DWORD moved = 7;
    // The handle was opened for reading only. The refused write also sets the count from 7 to 0.
    EXPECT_FALSE(platform::writeAt(reading.handle, 0, "x", 1, &moved));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(moved, 0u);
    char buffer[4];
    EXPECT_FALSE(platform::readAt(INVALID_HANDLE_VALUE, 0, buffer, 1, &moved));
    // A null buffer with a count of 1 is refused as a bad parameter, although the handle is valid.
    EXPECT_FALSE(platform::readAt(reading.handle, 0, nullptr, 1, &moved));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(tree.read("data.bin"), "abc");
}

TEST(FileView, ShowsTheFileAndLaterWrites)
{
    TempTree tree;
    tree.file("data.bin", std::string(5000, 'a'));
    OpenFile file(tree.windows("data.bin"), GENERIC_READ | GENERIC_WRITE);
    ASSERT_NE(file.handle, INVALID_HANDLE_VALUE);
    platform::FileView view;
    // Mapped beyond the end, for the file to grow into.
    ASSERT_TRUE(view.map(file.handle, 1 << 16));
    // The size is the mapped length of 65536, not the 5000 bytes the file has. The checks read
    // only bytes that lie within the file.
    EXPECT_EQ(view.size(), size_t(1) << 16);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.data()) + 4990, 10), std::string(10, 'a'));

    DWORD written = 0;
    // Overwrites the last two bytes and grows the file to 5002. The view shows the result without
    // being mapped again: two old bytes from 4996, then the four new ones.
    ASSERT_TRUE(platform::writeAt(file.handle, 4998, "xyz!", 4, &written));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.data()) + 4996, 6), "aaxyz!");

    view.unmap();
    EXPECT_EQ(view.data(), nullptr);
    EXPECT_EQ(view.size(), 0u);
}

TEST(FileView, RefusesWhatCannotBeMapped)
{
    TempTree tree;
    tree.file("data.bin", "abc");
    OpenFile writeOnly(tree.windows("data.bin"), GENERIC_WRITE);
    ASSERT_NE(writeOnly.handle, INVALID_HANDLE_VALUE);
    platform::FileView view;
    // A view reads the file, so a handle opened only for writing is refused.
    EXPECT_FALSE(view.map(writeOnly.handle, 4096));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(view.map(INVALID_HANDLE_VALUE, 4096));
    // Failed attempts leave the view empty, just as it was before.
    EXPECT_EQ(view.data(), nullptr);
}

} // namespace
