/*
 * Checks that the user hive outlives damaged files, leftovers of earlier saves and a kill in the
 * middle of a save. A test writes hkcu by hand, calls registryReload as a program start would load
 * it, sets a value so that the hive is saved, and then compares the values, hkcu.bak and the
 * folder's listing. The crash sweep leaves the save to a child test, kills it at one point after
 * another and looks at the folder after each kill.
 */
#include "RegistryFixture.h"

#include <platform/TextCodec.h>

#include <testsupport/CrashSweep.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using namespace registry_test;

// Matches at the start of the name only: hkcu.tmpx and andere.tmp-abc123 are foreign files and
// don't count.
bool isTemporary(const fs::path& name) { return name.string().rfind("hkcu.tmp-", 0) == 0; }

// A writer of another process in the middle of its save: it holds the lock
// shared, as a save does from its temporary file's creation to the rename.
class LiveWriter {
public:
    // The lock file may not exist yet, hence O_CREAT. flock ties a lock to the opened file, not to
    // the process, so this object can play a foreign writer from inside the test's own process.
    explicit LiveWriter(const fs::path& lockFile) : m_fd(::open(lockFile.c_str(), O_RDONLY | O_CREAT, 0600))
    {
        EXPECT_EQ(::flock(m_fd, LOCK_SH), 0);
    }
    LiveWriter(const LiveWriter&) = delete;
    LiveWriter& operator=(const LiveWriter&) = delete;
    // Closing the one descriptor also releases the lock. A copy would close it twice, which is why
    // copying is ruled out.
    ~LiveWriter() { ::close(m_fd); }

private:
    int m_fd;
};

TEST_F(Registry, StartAndFirstSaveKeepWhatTheFileHeld)
{
    struct Case {
        const char* what;
        std::string file;                   // hkcu before the start
        std::vector<const char*> planted;   // files beside it before the start
        bool liveWriter;                    // a writer holds the lock during the start
        std::vector<std::pair<const char*, std::string_view>> values; // below Software\Firma after a change
        bool backup;                        // hkcu.bak keeps the file as it was
        std::vector<fs::path> left;         // files beside hkcu after the start and the change
    };
    // In values, an empty pair of braces makes a view with a null pointer, which means that the
    // value must be absent: Weg stands below a broken section. The other lengths include the
    // terminating null, so Hallo has 6.
    const Case kCases[] = {
        {"a bad byte on one line changes only that line",
         "[Software\\Firma]\n\"Gruss\"=\"Gr\xC3\xBC\xC3\x9F" "e\"\n\"Name\"=\"M\xFCller\"\n",
         {},
         false,
         {{"Gruss", std::string_view("Gr\xFC\xDF" "e", 6)}, {"Name", std::string_view("M\xFCller", 7)}},
         false,
         {"hkcu", "hkcu.lock"}},
        {"skipped lines and comments are kept in hkcu.bak",
         "; Notiz des Spielers\n[Software\\Firma]\n\"Gruss\"=\"Hallo\"\nkaputt\n[Software\\\\Leer]\n\"Weg\"=dword:1\n",
         {},
         false,
         {{"Gruss", std::string_view("Hallo", 6)}, {"Weg", {}}},
         true,
         {"hkcu", "hkcu.bak", "hkcu.lock"}},
        {"the header a save writes is no comment to keep",
         "; kulisse registry hive, UTF-8\n\n[Software\\Firma]\n\"Gruss\"=\"Hallo\"\n",
         {},
         false,
         {{"Gruss", std::string_view("Hallo", 6)}},
         false,
         {"hkcu", "hkcu.lock"}},
        {"stale temporary files are gone after a start",
         "[Software\\Firma]\n\"Gruss\"=\"Hallo\"\n",
         {"hkcu.tmp-abc123", "hkcu.tmp-Zz9Yy8", "hkcu.tmpx", "andere.tmp-abc123"},
         false,
         {{"Gruss", std::string_view("Hallo", 6)}},
         false,
         {"andere.tmp-abc123", "hkcu", "hkcu.lock", "hkcu.tmpx"}},
        {"a live writer's temporary file stays",
         "[Software\\Firma]\n\"Gruss\"=\"Hallo\"\n",
         {"hkcu.tmp-live01"},
         true,
         {{"Gruss", std::string_view("Hallo", 6)}},
         false,
         {"hkcu", "hkcu.lock", "hkcu.tmp-live01"}},
    };
    const fs::path folder = userFile().parent_path();
    for (const Case& c : kCases) {
        // Clears the lock file and hkcu.bak of the case before, which would otherwise show up in
        // this listing.
        fs::remove_all(folder);
        fs::create_directories(folder);
        writeFile(userFile(), c.file);
        for (const char* name : c.planted)
            writeFile(folder / name, "half a save");
        {
            // Held in an optional inside this block, so that the lock is released at the closing
            // brace and the next start no longer finds a live writer.
            std::optional<LiveWriter> writer;
            if (c.liveWriter)
                writer.emplace(folder / "hkcu.lock");
            platform::registryReload();
            HKEY key = nullptr;
            ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Firma", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS)
                << c.what;
            // The save goes through even while the other writer holds its shared lock; writers
            // don't shut each other out.
            EXPECT_EQ(setValue(key, "Neu", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS) << c.what;
            RegCloseKey(key);
            // Compared while the lock is still held, since the live writer's temporary file is
            // expected to be there.
            EXPECT_EQ(filesBesideUserFile(), c.left) << c.what;
        }

        // The second start reads what the save wrote, so the values below come from the file. It
        // also clears the temporary file that the live writer had protected.
        platform::registryReload();
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Firma", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS)
            << c.what;
        for (const auto& [name, expected] : c.values) {
            DWORD type = REG_NONE;
            const auto value = queryValue(key, name, type);
            // Tests the pointer rather than the length, because an empty value and a missing one
            // are different results.
            if (expected.data() == nullptr)
                EXPECT_EQ(value, std::nullopt) << c.what << ": " << name;
            else
                EXPECT_EQ(value, bytes(expected)) << c.what << ": " << name;
        }
        EXPECT_TRUE(platform::isValidUtf8(readFile(userFile()))) << c.what;
        for (const fs::path& name : filesBesideUserFile())
            EXPECT_FALSE(isTemporary(name)) << c.what << ": " << name << " is left after the next start";

        // A later save finds nothing more to keep: the one copy stays as it was.
        EXPECT_EQ(setValue(key, "Neu", REG_DWORD, {2, 0, 0, 0}), ERROR_SUCCESS) << c.what;
        RegCloseKey(key);
        // The saved hkcu has neither the comments nor the skipped lines any more. Copying it again
        // would destroy the one place that still has them.
        if (c.backup)
            EXPECT_EQ(readFile(folder / "hkcu.bak"), c.file) << c.what;
        else
            EXPECT_FALSE(fs::exists(folder / "hkcu.bak")) << c.what;
    }
}

TEST_F(Registry, BackupIsReplacedByTheNextFileThatHeldCommentsOrSkippedLines)
{
    const std::string first = "; erste Notiz\n[Software\\Firma]\n";
    const std::string second = "[Software\\Firma]\n\"A\"=dword:1\n???\n";
    HKEY key = nullptr;
    // The first file holds a comment, the second a line that can't be read. After each round
    // hkcu.bak must equal the latest file byte for byte, so the older copy gives way.
    for (const std::string& file : {first, second}) {
        fs::create_directories(userFile().parent_path());
        writeFile(userFile(), file);
        // The file was changed behind the registry's back, so it has to be loaded anew before the
        // key is opened.
        platform::registryReload();
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Firma", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        EXPECT_EQ(setValue(key, "B", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
        RegCloseKey(key);
        EXPECT_EQ(readFile(userFile().parent_path() / "hkcu.bak"), file);
    }
}

// The save that the sweep below kills: one value set below an existing key.
TEST(RegistryCrash, Child_SetsAValue)
{
    // Does its work only as the sweep's child. It is a plain TEST because the Registry fixture
    // would give it a new folder of its own, whereas it has to save into the hive that the
    // sweeping test prepared.
    if (!isCrashChild())
        GTEST_SKIP();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Firma", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // Four bytes: the three letters and the terminating null.
    ASSERT_EQ(RegSetValueEx(key, "Wert", 0, REG_SZ, reinterpret_cast<const BYTE*>("neu"), 4), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(Registry, SaveKilledAtEveryCrashPointLeavesTheOldOrTheNewValueAndNoTemporaryFile)
{
    struct Case {
        const char* what;
        std::string file;
        int points;     // the save's mutating calls
        int firstNewAt; // the first crash point after the rename into place
        bool backup;
    };
    // The lock file's creation, then per file written: creation, write, fsync,
    // rename, folder fsync.
    const Case kCases[] = {
        {"a file a save keeps whole", "[Software\\Firma]\n\"Wert\"=\"alt\"\n", 6, 6, false},
        {"a file with a comment, kept in hkcu.bak first", "; Notiz\n[Software\\Firma]\n\"Wert\"=\"alt\"\n", 11, 11,
         true},
    };
    const fs::path folder = userFile().parent_path();
    for (const Case& c : kCases) {
        // Brings back the old file and drops the loaded tree. It runs before the sweep and again
        // after each point, so that each child starts from the same state.
        const auto reset = [&] {
            fs::remove_all(folder);
            fs::create_directories(folder);
            writeFile(userFile(), c.file);
            platform::registryReload();
        };
        reset();
        int leftTemporaries = 0;
        const int points = sweepCrashPoints("RegistryCrash.Child_SetsAValue", [&](int point, bool crashed) {
            // Has to come before the reload, which removes these files.
            for (const fs::path& name : filesBesideUserFile())
                leftTemporaries += isTemporary(name);
            // The next start: a fresh load of the hive.
            platform::registryReload();
            HKEY key = nullptr;
            ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Firma", 0, KEY_READ, &key), ERROR_SUCCESS);
            DWORD type = REG_NONE;
            // A kill comes before the call of its number takes effect. In the first case point 5
            // is the rename, so a kill there still leaves the old value, and point 6, the folder's
            // fsync, is the first to find the new one. A backup puts five more calls in front,
            // which moves this to 11.
            const bool renamed = !crashed || point >= c.firstNewAt;
            // Either value takes 4 bytes with its null; anything else would mean a half-written
            // hive.
            EXPECT_EQ(queryValue(key, "Wert", type), bytes(std::string_view(renamed ? "neu" : "alt", 4)))
                << c.what << " killed at " << point;
            RegCloseKey(key);
            for (const fs::path& name : filesBesideUserFile())
                EXPECT_FALSE(isTemporary(name)) << c.what << " killed at " << point << ": " << name << " left";
            // If hkcu.bak exists it must be complete. It may be missing only as long as hkcu still
            // holds its old text, because the backup is finished before hkcu is replaced.
            if (fs::exists(folder / "hkcu.bak"))
                EXPECT_EQ(readFile(folder / "hkcu.bak"), c.file) << c.what << " killed at " << point;
            else
                EXPECT_FALSE(c.backup && renamed) << c.what << " killed at " << point;
            reset();
        });
        // Pins the number of mutating calls in a save. Adding or dropping one changes the count,
        // and then points and firstNewAt have to be worked out again.
        EXPECT_EQ(points, c.points) << c.what;
        // Without a leftover at some point, the checks for removed temporary files would have
        // passed without testing anything.
        EXPECT_GT(leftTemporaries, 0) << c.what << ": no kill left a temporary file to remove";
        std::cout << c.what << ": " << points << " crash points\n";
    }
}

} // namespace
