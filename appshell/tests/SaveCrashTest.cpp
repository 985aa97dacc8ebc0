// Saves killed at every crash point in turn (testsupport/CrashSweep.h): the
// status file on disk, the status file inside a container, and a file
// rewritten in a container through RSaveFile. Each child re-runs this
// program with KULISSE_CRASH_AT=N and saves; after each kill the parent, as
// the next start, must find the old or the new state whole, a container the
// reclaim pass makes sense of and that a second pass finds nothing in, and
// no temporary file left.
#include <appshell/Variables.h>

#include <vaultfs/FileManager.h>
#include <vaultfs/RDiskFile.h>
#include <vaultfs/RFSystem.h>
#include <vaultfs/RFSystemDir.h>
#include <vaultfs/RFSystemReclaim.h>
#include <vaultfs/RSaveFile.h>

#include <testsupport/CrashSweep.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// A folder of the test's home that parent and children share (drive C:).
constexpr char kFolder[] = "crash-saves";
constexpr char kStatusOnDisk[] = "C:\\crash-saves\\GlobVars.dat";
constexpr char kStatusInContainer[] = "C:\\crash-saves\\Spieler\\GlobVars.dat";
constexpr char kContainer[] = "C:\\crash-saves\\Spieler.fsy";
constexpr char kContainerRoot[] = "C:\\crash-saves\\Spieler\\";

std::filesystem::path folderPath() { return std::filesystem::path(std::getenv("HOME")) / kFolder; }

// A file manager in globalFileManagement while it lives.
struct Manager {
    Manager() { globalFileManagement = new FileManager("C:\\crash-saves\\", "C:\\", "C:\\Prog\\", nullptr); }
    ~Manager() { globalFileManagement = nullptr; }
    Manager(Manager const&) = delete;
    Manager& operator=(Manager const&) = delete;
};

std::string slotText(char seed) { return std::string(1500, seed); }

// The variables of the old and the new state of the status file.
void setState(Variables* store, bool newer)
{
    store->createVariableInt("Punkte", Variables::kPersistent, newer ? 20 : 10);
    store->createVariableStr("Raum", Variables::kPersistent, newer ? "Keller" : "Flur");
    for (int i = 0; i < 12; ++i)
        store->createVariableInt(("v" + std::to_string(i)).c_str(), Variables::kPersistent, newer ? i + 100 : i);
    if (newer)
        store->createVariableStr("Neu", Variables::kPersistent, "ja");
}

// "old", "new" or what else the store holds.
std::string stateOf(Variables* store)
{
    bool const newer = store->getVariableValueInt("Punkte") == 20;
    bool whole = store->getVariableValueInt("Punkte") == (newer ? 20 : 10) &&
                 std::string(store->getVariableValueStr("Raum").getStr()) == (newer ? "Keller" : "Flur") &&
                 (store->getVariableReference("Neu") != nullptr) == newer;
    for (int i = 0; i < 12; ++i)
        whole = whole && store->getVariableValueInt(("v" + std::to_string(i)).c_str()) == (newer ? i + 100 : i);
    return !whole ? "torn" : newer ? "new" : "old";
}

void freshFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(folderPath(), ignored);
    std::filesystem::create_directories(folderPath());
}

void makeContainer()
{
    PRBasic<RDiskFile> file = new RDiskFile;
    ASSERT_TRUE(file->open(kContainer, RDiskFile::kModeCreate));
    PRBasic<RFSystem> volume = new RFSystem;
    ASSERT_TRUE(volume->createNewFSystem(file, "Spieler"));
}

void writeOldStatus(char const* name)
{
    Manager manager;
    PRBasic<Variables> store = new Variables;
    store->setPersistencyFile(name);
    setState(store, false);
    ASSERT_TRUE(store->flush());
}

// The next start reads the status file.
void expectStatusOldOrNew(char const* name, int point)
{
    Manager manager;
    PRBasic<Variables> store = new Variables;
    ASSERT_TRUE(store->setPersistencyFile(name)) << point;
    std::string const state = stateOf(store);
    EXPECT_TRUE(state == "old" || state == "new") << state << " at crash point " << point;
}

bool saveSlot(char seed)
{
    Manager manager;
    PRBasic<IDirectory> root = globalFileManagement->openDir(kContainerRoot, true);
    PRBasic<RSaveFile> save = new RSaveFile;
    std::string const text = slotText(seed);
    return root && save->open(root, "slot1.sav") && save->write(text.data(), int32_t(text.size())) &&
           save->commit();
}

// What the reclaim pass finds in the container, writing nothing.
RFSystemReclaim::Result surveyContainer()
{
    PRBasic<RDiskFile> file = new RDiskFile;
    PRBasic<RFSystem> volume = new RFSystem;
    if (!file->open(kContainer, RDiskFile::kModeRead) || !volume->openOldFSystem(file))
        return {};
    return RFSystemReclaim::run(volume, false);
}

// The container after a kill: the reclaim pass of a writable opening makes
// sense of it, and a second pass finds nothing.
void expectContainerReclaimed(int point)
{
    EXPECT_TRUE(surveyContainer().sound) << "crash point " << point;
    {
        Manager manager;
        EXPECT_TRUE(PRBasic<IDirectory>(globalFileManagement->openDir(kContainerRoot, true))) << point;
    }
    RFSystemReclaim::Result const second = surveyContainer();
    EXPECT_TRUE(second.sound) << "crash point " << point;
    EXPECT_EQ(second.blocks + second.pairs, 0u) << "crash point " << point;
}

// The container's root opened read-only: its listing, or one file's text.
template <class Read>
std::string readContainer(Read read)
{
    PRBasic<RDiskFile> file = new RDiskFile;
    PRBasic<RFSystem> volume = new RFSystem;
    if (!file->open(kContainer, RDiskFile::kModeRead) || !volume->openOldFSystem(file))
        return "<unopened>";
    PRBasic<RFSystemDir> mount = new RFSystemDir;
    PRBasic<IDirectory> root = mount->openDir(RFSystemDir::kRootName, volume);
    return root ? read(root) : "<no root>";
}

std::string containerList()
{
    return readContainer([](IDirectory* root) { return std::string(root->getFileList("*.*", 0).getStr()); });
}

std::string containerFile(char const* name)
{
    return readContainer([name](IDirectory* root) {
        PRBasic<IFile> entry = root->openFile(name, RDiskFile::kModeRead);
        if (!entry)
            return std::string("<missing>");
        std::string text(size_t(entry->getLength()), '\0');
        return entry->read(text.data(), int32_t(text.size())) ? text : std::string("<unreadable>");
    });
}

// The save the children make: the status file read, changed and flushed.
void flushNewStatus(char const* name)
{
    Manager manager;
    PRBasic<Variables> store = new Variables;
    ASSERT_TRUE(store->setPersistencyFile(name));
    setState(store, true);
    ASSERT_TRUE(store->flush());
}

TEST(SaveCrash, Child_StatusFileOnDisk)
{
    if (!isCrashChild())
        GTEST_SKIP();
    flushNewStatus(kStatusOnDisk);
}

TEST(SaveCrash, Child_StatusFileLeftUnderTheTemporaryName)
{
    if (!isCrashChild())
        GTEST_SKIP();
    flushNewStatus(kStatusOnDisk);
}

TEST(SaveCrash, Child_StatusFileInContainer)
{
    if (!isCrashChild())
        GTEST_SKIP();
    flushNewStatus(kStatusInContainer);
}

TEST(SaveCrash, Child_FileRewrittenInContainer)
{
    if (!isCrashChild())
        GTEST_SKIP();
    ASSERT_TRUE(saveSlot('n'));
}

TEST(SaveCrash, StatusFileOnDiskIsOldOrNewAfterEveryKill)
{
    freshFolder();
    writeOldStatus(kStatusOnDisk);
    int const points = sweepCrashPoints("SaveCrash.Child_StatusFileOnDisk", [](int point, bool) {
        expectStatusOldOrNew(kStatusOnDisk, point);
        EXPECT_FALSE(std::filesystem::exists(folderPath() / "GlobVars.dat.tmp")) << point;
        freshFolder();
        writeOldStatus(kStatusOnDisk);
    });
    // Create, write, flush the temporary file; rename; flush the folder.
    EXPECT_EQ(points, 5);
    RecordProperty("crash_points", points);
}

// A kill of an older build left only "GlobVars.dat.tmp"; the start that
// reads it and flushes is killed in turn and must not lose it.
TEST(SaveCrash, StatusFileLeftUnderTheTemporaryNameSurvivesASecondKill)
{
    auto prepare = [] {
        freshFolder();
        writeOldStatus(kStatusOnDisk);
        std::filesystem::rename(folderPath() / "GlobVars.dat", folderPath() / "GlobVars.dat.tmp");
    };
    prepare();
    int const points = sweepCrashPoints("SaveCrash.Child_StatusFileLeftUnderTheTemporaryName", [&](int point, bool) {
        expectStatusOldOrNew(kStatusOnDisk, point);
        EXPECT_FALSE(std::filesystem::exists(folderPath() / "GlobVars.dat.tmp")) << point;
        prepare();
    });
    // The temporary file put in place (rename, folder flush), then the save.
    EXPECT_EQ(points, 7);
    RecordProperty("crash_points", points);
}

TEST(SaveCrash, StatusFileInContainerIsOldOrNewAfterEveryKill)
{
    freshFolder();
    makeContainer();
    writeOldStatus(kStatusInContainer);
    int const points = sweepCrashPoints("SaveCrash.Child_StatusFileInContainer", [](int point, bool) {
        expectStatusOldOrNew(kStatusInContainer, point);
        EXPECT_EQ(containerList(), "GlobVars.dat <File>") << point;
        expectContainerReclaimed(point);
        freshFolder();
        makeContainer();
        writeOldStatus(kStatusInContainer);
    });
    EXPECT_GT(points, 10);
    EXPECT_LT(points, 300);
    RecordProperty("crash_points", points);
}

TEST(SaveCrash, FileRewrittenInContainerIsOldOrNewAfterEveryKill)
{
    auto prepare = [] {
        freshFolder();
        makeContainer();
        ASSERT_TRUE(saveSlot('o'));
    };
    prepare();
    int const points = sweepCrashPoints("SaveCrash.Child_FileRewrittenInContainer", [&](int point, bool) {
        std::string const text = containerFile("slot1.sav");
        EXPECT_TRUE(text == slotText('o') || text == slotText('n')) << "crash point " << point;
        expectContainerReclaimed(point);
        // A kill while the temporary file was written leaves it beside the
        // old file; the next save replaces it and leaves only the new file.
        ASSERT_TRUE(saveSlot('n')) << point;
        EXPECT_EQ(containerList(), "slot1.sav <File>") << point;
        EXPECT_EQ(containerFile("slot1.sav"), slotText('n')) << point;
        prepare();
    });
    EXPECT_GT(points, 10);
    EXPECT_LT(points, 300);
    RecordProperty("crash_points", points);
}

} // namespace
