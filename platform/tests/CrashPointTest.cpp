/*
 * Checks what a file holds when the process dies at each of its mutating calls in turn. The sweep
 * names the child test below as the one to run and calls back after each run, with the crash point
 * and whether the child crashed. The child does its work only as a crash child and is skipped in
 * an ordinary run.
 */
#include <platform/FileApi.h>

#include <testsupport/CrashSweep.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string homeFile(const char* name) { return std::string(std::getenv("HOME")) + "/" + name; }

// A missing file reads as empty too, so a caller that must tell the two apart has to test for the
// file itself.
std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates a file, writes two pieces (the second at its offset, leaving the
// file position alone) and flushes it: four mutating calls.
TEST(CrashPoint, Child_WritesAFile)
{
    if (!isCrashChild())
        GTEST_SKIP();
    HANDLE file = CreateFile("C:\\crash.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "ab", 2, &written, nullptr));
    ASSERT_TRUE(platform::writeAt(file, 2, "cd", 2, &written));
    ASSERT_TRUE(FlushFileBuffers(file));
    CloseHandle(file);
}

TEST(CrashPoint, EachMutatingCallIsACrashPoint)
{
    const std::string path = homeFile("crash.txt");
    // Indexed by point - 1, each entry is the state before that call took effect: at point 1 there
    // is no file, at point 3 only the first piece is there.
    constexpr const char* kExpected[] = {nullptr, "", "ab", "abcd"};
    const int points = sweepCrashPoints("CrashPoint.Child_WritesAFile", [&](int point, bool crashed) {
        if (crashed) {
            ASSERT_LE(point, 4);
            if (kExpected[point - 1] == nullptr)
                EXPECT_FALSE(std::ifstream(path).good()) << point;
            else
                EXPECT_EQ(contentsOf(path), kExpected[point - 1]) << point;
        } else {
            EXPECT_EQ(contentsOf(path), "abcd");
        }
        // CREATE_NEW fails on an existing file, so each run must start without one.
        std::remove(path.c_str());
    });
    EXPECT_EQ(points, 4);
}

} // namespace
