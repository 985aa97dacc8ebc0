// Folder searches: wildcards without regard to case, "." and "..", and what
// each entry reports.
#include <platform/FileApi.h>

#include <testsupport/TempTree.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Every name a search finds, in order; the search must end with ERROR_NO_MORE_FILES.
std::vector<std::string> findAll(const std::string& pattern, DWORD* error = nullptr)
{
    std::vector<std::string> names;
    WIN32_FIND_DATA data;
    const HANDLE search = FindFirstFile(pattern.c_str(), &data);
    // A search that cannot start gives an empty list. The error is handed out only in this case,
    // so a caller's variable keeps its old value when something was found.
    if (search == INVALID_HANDLE_VALUE) {
        if (error)
            *error = GetLastError();
        return names;
    }
    // FindFirstFile has already filled in the first entry, so it is stored before FindNextFile is
    // asked for another.
    do
        names.push_back(data.cFileName);
    while (FindNextFile(search, &data));
    // Checked before FindClose, which could replace the last error.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES) << pattern;
    EXPECT_TRUE(FindClose(search));
    return names;
}

// Returns the first match only, so the caller passes a plain name. If nothing matches, the test is
// marked as failed and the result is all zeros.
WIN32_FIND_DATA findOne(const std::string& path)
{
    WIN32_FIND_DATA data = {};
    const HANDLE search = FindFirstFile(path.c_str(), &data);
    EXPECT_NE(search, INVALID_HANDLE_VALUE) << path;
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    return data;
}

class FolderSearch : public testing::Test {
protected:
    void SetUp() override
    {
        tree.file("Alpha.txt", "alpha");
        tree.file("beta.TXT");
        tree.file("Gamma.doc");
        tree.file("noext");
        tree.file(".hidden");
        tree.file("sub/inner.txt");
        tree.file("ro.txt");
        // Without any write permission the file is to be reported as read-only.
        chmod(tree.path("ro.txt").c_str(), 0444);
        tree.file("\xE6\x97\xA5\xE6\x9C\xAC.txt"); // no Windows-1252 form
    }
    TempTree tree;
};

using Names = std::vector<std::string>;

TEST_F(FolderSearch, WildcardsMatchWithoutRegardToCase)
{
    // Entries are expected in byte order, so capitals come before small letters and "Gamma.doc"
    // before "beta.TXT". The entry whose name has no Windows-1252 form is missing here: a search
    // leaves it out.
    const Names all = {".", "..", ".hidden", "Alpha.txt", "Gamma.doc", "beta.TXT", "noext", "ro.txt", "sub"};
    struct Case {
        const char* pattern;
        Names names;
    };
    // As on Windows, "*.*" also matches names without a dot, here "noext" and "sub", and "noext.*"
    // matches "noext". "*a*a*" needs two letters a in either case: "Alpha.txt" and "Gamma.doc"
    // have them, "beta.TXT" has just one.
    const Case cases[] = {
        {"*.*", all},
        {"*", all},
        {"*.txt", {"Alpha.txt", "beta.TXT", "ro.txt"}},
        {"?LPHA.*", {"Alpha.txt"}},
        {"B*", {"beta.TXT"}},
        {"noext.*", {"noext"}},
        {"*.?OC", {"Gamma.doc"}},
        {"*a*a*", {"Alpha.txt", "Gamma.doc"}},
        {"ALPHA.TXT", {"Alpha.txt"}},
        {"SUB", {"sub"}},
        {"sub\\*", {".", "..", "inner.txt"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findAll(tree.windows(c.pattern)), c.names) << c.pattern;
}

TEST_F(FolderSearch, NothingFoundIsAFailure)
{
    struct Case {
        const char* pattern;
        DWORD error;
    };
    // ERROR_PATH_NOT_FOUND means that the folder part is missing or, as with "Alpha.txt\*", is a
    // file. ERROR_FILE_NOT_FOUND means that the folder is there but nothing in it matches, which
    // includes the empty pattern after "sub\". Wildcards are refused in the folder part.
    const Case cases[] = {
        {"*.xyz", ERROR_FILE_NOT_FOUND},
        {"missing.txt", ERROR_FILE_NOT_FOUND},
        {"missing\\*.*", ERROR_PATH_NOT_FOUND},
        {"Alpha.txt\\*", ERROR_PATH_NOT_FOUND},
        {"sub\\", ERROR_FILE_NOT_FOUND},
        {"a*\\*", ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        DWORD error = ERROR_SUCCESS;
        EXPECT_TRUE(findAll(tree.windows(c.pattern), &error).empty()) << c.pattern;
        EXPECT_EQ(error, c.error) << c.pattern;
    }
    WIN32_FIND_DATA data;
    EXPECT_FALSE(FindNextFile(INVALID_HANDLE_VALUE, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

TEST_F(FolderSearch, DriveRootHasNoDotEntries)
{
    const Names names = findAll("C:\\*");
    // With an empty list the loop below would pass without checking anything.
    EXPECT_FALSE(names.empty());
    for (const std::string& name : names) {
        EXPECT_NE(name, ".");
        EXPECT_NE(name, "..");
    }
}

TEST_F(FolderSearch, EntriesReportAttributesSizeAndTime)
{
    struct Case {
        const char* name;
        DWORD attributes;
    };
    const Case cases[] = {
        {"Alpha.txt", FILE_ATTRIBUTE_NORMAL},
        {"sub", FILE_ATTRIBUTE_DIRECTORY},
        {".hidden", FILE_ATTRIBUTE_HIDDEN},
        {"ro.txt", FILE_ATTRIBUTE_READONLY},
    };
    for (const Case& c : cases) {
        // Compares the whole value and not single bits: FILE_ATTRIBUTE_NORMAL stands only where no
        // other attribute is set. The search and GetFileAttributes must agree on each entry.
        EXPECT_EQ(findOne(tree.windows(c.name)).dwFileAttributes, c.attributes) << c.name;
        EXPECT_EQ(GetFileAttributes(tree.windows(c.name).c_str()), c.attributes) << c.name;
    }
    EXPECT_EQ(GetFileAttributes("C:\\"), FILE_ATTRIBUTE_DIRECTORY);

    // The first element is the access time and the second the write time; they differ so that a
    // mix-up would show.
    const timespec times[2] = {{1600000000, 0}, {1700000000, 500000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, tree.path("Alpha.txt").c_str(), times, 0), 0);
    const WIN32_FIND_DATA alpha = findOne(tree.windows("alpha.TXT"));
    EXPECT_STREQ(alpha.cFileName, "Alpha.txt");
    EXPECT_EQ(alpha.nFileSizeLow, 5u);
    EXPECT_EQ(alpha.nFileSizeHigh, 0u);
    EXPECT_EQ(platform::timeTFromFileTime(alpha.ftLastWriteTime), 1700000000);
    // The conversion to time_t drops the fraction, so the raw ticks are needed to see it. There
    // are 10000000 to a second, and half a second is 5000000.
    const uint64_t ticks = (static_cast<uint64_t>(alpha.ftLastWriteTime.dwHighDateTime) << 32)
        | alpha.ftLastWriteTime.dwLowDateTime;
    EXPECT_EQ(ticks % 10000000, 5000000u); // the half second survives

    tree.file("big.bin");
    ASSERT_EQ(truncate(tree.path("big.bin").c_str(), (off_t{5} << 30) + 7), 0);
    const WIN32_FIND_DATA big = findOne(tree.windows("big.bin"));
    // 5 GiB + 7 is 0x140000007: high word 1, low word 0x40000007.
    EXPECT_EQ(big.nFileSizeHigh, 1u);
    EXPECT_EQ(big.nFileSizeLow, 0x40000007u);
}

TEST_F(FolderSearch, MissingEntriesHaveNoAttributes)
{
    // Both calls return the same value, so only the last error tells a missing entry from a
    // missing folder.
    EXPECT_EQ(GetFileAttributes(tree.windows("missing.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetFileAttributes(tree.windows("missing\\x.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FolderSearch, SymbolicLinkToAFolderIsNeverReportedAsAFolder)
{
    ASSERT_EQ(symlink(tree.path("sub").c_str(), tree.path("link").c_str()), 0);
    // The attributes must describe the link itself; following it to "sub" would set the directory
    // bit.
    EXPECT_EQ(findOne(tree.windows("LINK")).dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(GetFileAttributes(tree.windows("link").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // So a recursive removal deletes the link and not what it points to.
    EXPECT_TRUE(DeleteFile(tree.windows("link").c_str()));
    EXPECT_FALSE(tree.exists("link"));
    EXPECT_TRUE(tree.exists("sub/inner.txt"));
}

TEST_F(FolderSearch, EntriesRemovedDuringTheWalkAreSkipped)
{
    WIN32_FIND_DATA data;
    const HANDLE search = FindFirstFile(tree.windows("*.*").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    Names seen = {data.cFileName};
    // The search has delivered only its first entry, ".", so both files deleted here still lie
    // ahead of it.
    ASSERT_TRUE(DeleteFile(tree.windows("Gamma.doc").c_str()));
    ASSERT_TRUE(DeleteFile(tree.windows("noext").c_str()));
    while (FindNextFile(search, &data))
        seen.push_back(data.cFileName);
    FindClose(search);
    // The walk goes on past both gaps to the last entry and does not stop at the first missing
    // one.
    EXPECT_EQ(seen, (Names{".", "..", ".hidden", "Alpha.txt", "beta.TXT", "ro.txt", "sub"}));
}

} // namespace
