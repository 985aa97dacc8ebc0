#include "MediumDrives.h"

#include <vaultfs/FSPrefix.h>
#include <vaultfs/FileManager.h>
#include <vaultfs/FileManagerHooks.h>
#include <vaultfs/RFAccess.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::string readAll(IFile* file)
{
    if (!file)
        return "<null>";
    PRBasic<IFile> held(file);
    std::string text(static_cast<size_t>(file->getLength()), '\0');
    if (!file->goStart() || !file->read(text.data(), static_cast<int32_t>(text.size())))
        return "<unreadable>";
    return text;
}

// Writes a container at the Windows path `path` holding files, each given by
// its folder inside the container ("" for the root), name and content.
void makeContainer(std::string const& path, std::vector<std::vector<std::string>> const& files)
{
    PRBasic<RDiskFile> file(new RDiskFile);
    ASSERT_TRUE(file->open(path.c_str(), RDiskFile::kModeCreate));
    PRBasic<RFSystem> volume(new RFSystem);
    ASSERT_TRUE(volume->createNewFSystem(file, "Test"));
    PRBasic<RFSystemDir> opener(new RFSystemDir);
    PRBasic<IDirectory> root = opener->openDir(RFSystemDir::kRootName, volume);
    ASSERT_TRUE(root);
    for (std::vector<std::string> const& entry : files) {
        PRBasic<IDirectory> folder = root;
        if (!entry[0].empty()) {
            folder = root->openDir(entry[0].c_str(), volume);
            if (!folder)
                folder = root->createDir(entry[0].c_str(), volume);
        }
        ASSERT_TRUE(folder) << entry[0];
        PRBasic<IFile> created(folder->createFile(entry[1].c_str()));
        ASSERT_TRUE(created) << entry[1];
        ASSERT_TRUE(created->write(entry[2].data(), static_cast<int32_t>(entry[2].size())));
    }
}

// A game's data on drive D: with its "cd.key", a drive monitor without
// thread and a file manager over both.
//
//   D:\cd.key            GAME:Spiel
//   D:\Data\Bilder\a.bmp
//   D:\Data\Ton.fsy      container: readme.txt, Musik\lied.wav
//   D:\Data\Ton\Musik\lied.wav  (a disk folder of the container's name)
//   D:\Data\Kaputt.fsy   not a container
class GameData : public ::testing::Test {
protected:
    GameData()
    {
        media.add('D', "disc", DRIVE_CDROM, "GAME:Spiel\r\n");
        media.tree.file("disc/Data/Bilder/a.bmp", "pic");
        media.tree.file("disc/Data/Ton/Musik/lied.wav", "disk song");
        media.tree.file("disc/Data/Kaputt.fsy", std::string(1536, 'x'));
        media.tree.folder("disc/Data/Kaputt");
        media.tree.folder("save");
        makeContainer("D:\\Data\\Ton.fsy", {{"", "readme.txt", "lies mich"}, {"Musik", "lied.wav", "song"}});
        globalFileAccess = new RFAccess(0, true, false);
        globalFileAccess->updateDrives();
        manager = new FileManager((media.tree.windows("save") + "\\").c_str(), "D:\\", "C:\\Prog\\", nullptr);
    }
    ~GameData() override
    {
        PRBasic<FileManager>::release(manager);
        PRBasic<RFAccess>::release(globalFileAccess);
    }

    std::vector<int32_t> counts() const
    {
        return {manager->getFolderCount(), manager->getFileCount(), manager->getRootCount()};
    }

    MediumDrives media;
    PRBasic<FileManager> manager;
};

TEST_F(GameData, WalkReadsDiskFoldersAndContainersAndFillsTheTables)
{
    EXPECT_EQ(manager->getCID(), 4132);
    EXPECT_EQ(readAll(manager->openFile("GAME:\\Data\\Bilder\\a.bmp")), "pic");
    EXPECT_EQ(counts(), (std::vector<int32_t>{3, 0, 0})) << "D:\\, Data and Bilder";

    EXPECT_EQ(readAll(manager->openFile("GAME:\\Data\\Ton\\Musik\\lied.wav")), "song") << "the container wins";
    EXPECT_EQ(readAll(manager->openFile("game:data\\TON.FSY\\readme.txt")), "lies mich");
    EXPECT_EQ(readAll(manager->openFile("D:\\Data\\ton\\musik\\LIED.WAV")), "song");
    EXPECT_EQ(counts(), (std::vector<int32_t>{3, 1, 1})) << "one container file and one root, reused";
    EXPECT_TRUE(manager->isopen("d:\\data\\ton.FSY"));
    EXPECT_TRUE(manager->checkCache("D:\\DATA\\Ton.fsy"));
    EXPECT_FALSE(manager->isopen("D:\\Data\\Bilder.fsy"));
    EXPECT_TRUE(manager->realdirisopen("d:\\data\\bilder\\"));

    manager->enableFsy(false);
    EXPECT_EQ(readAll(manager->openFile("GAME:\\Data\\Ton\\Musik\\lied.wav")), "disk song");
    EXPECT_EQ(readAll(manager->openFile("GAME:\\Data\\Ton.fsy\\readme.txt")), "<null>");
    manager->enableFsy(true);

    PRBasic<IDirectory> first = manager->openDir("GAME:\\Data\\Bilder\\", false);
    PRBasic<IDirectory> again = manager->openDir("D:\\DATA\\BILDER", false);
    EXPECT_EQ(static_cast<IDirectory*>(first), static_cast<IDirectory*>(again)) << "from the disk-folder table";
    PRBasic<IDirectory> root = manager->openDir("GAME:\\Data\\Ton", false);
    EXPECT_EQ(static_cast<IDirectory*>(root), static_cast<IDirectory*>(manager->checkCache("D:\\Data\\Ton.fsy")));
}

TEST_F(GameData, FailuresAnswerNullAndLeaveTheTablesAlone)
{
    EXPECT_EQ(readAll(manager->openFile("GAME:\\Data\\Ton\\readme.txt")), "lies mich");
    std::vector<int32_t> before = counts();
    ASSERT_EQ(before, (std::vector<int32_t>{2, 1, 1}));
    const char* paths[] = {"GAME:\\Nope\\x.txt", "GAME:\\Data\\Bilder\\nope.bmp", "GAME:\\Data\\Ton\\Nope\\x",
                           "GAME:\\Data\\Bilder\\", "ohne Backslash", "", "ZZZ:\\Data\\x"};
    for (const char* path : paths)
        EXPECT_EQ(manager->openFile(path), nullptr) << path;
    EXPECT_EQ(manager->openDir("GAME:\\Data\\Ton\\Nope", false), nullptr);
    EXPECT_EQ(manager->openDir("", false), nullptr);
    EXPECT_EQ(counts(), before) << "the folders a failed open passed stay out of the tables";

    EXPECT_EQ(manager->openDir("GAME:\\Data\\Kaputt", false), nullptr) << "a damaged container is no folder";
    EXPECT_EQ(counts(), before);
}

TEST_F(GameData, FlushDropsWhatNobodyHoldsAndKeepsWhatIsHeld)
{
    PRBasic<IDirectory> bilder = manager->openDir("GAME:\\Data\\Bilder", false);
    PRBasic<IDirectory> musik = manager->openDir("GAME:\\Data\\Ton\\Musik", false);
    EXPECT_EQ(readAll(manager->openFile("GAME:\\Data\\Ton\\readme.txt")), "lies mich");
    EXPECT_EQ(counts(), (std::vector<int32_t>{3, 1, 1}));

    EXPECT_TRUE(manager->Flush());
    EXPECT_EQ(counts(), (std::vector<int32_t>{1, 1, 0}))
        << "Bilder is held; Musik holds the volume and so the container file, not the root";
    EXPECT_TRUE(manager->realdirisopen("D:\\Data\\Bilder\\"));

    PRBasic<IDirectory>::release(bilder);
    PRBasic<IDirectory>::release(musik);
    EXPECT_TRUE(manager->Flush());
    EXPECT_EQ(counts(), (std::vector<int32_t>{0, 0, 0}));

    EXPECT_EQ(manager->FlushDirs(nullptr, false), 1u);
    EXPECT_EQ(manager->FlushFiles(nullptr, true), 2u);
}

TEST_F(GameData, FolderObjectsStayOnTheirFolders)
{
    PRBasic<IDirectory> root = manager->openDir("GAME:\\Data\\Ton", false);
    MString rootPath(root->getFullPath());
    PRBasic<IDirectory> musik = manager->openDir("GAME:\\Data\\Ton\\Musik", false);
    EXPECT_EQ(std::string(MString(root->getFullPath()).getStr()), rootPath.getStr());
    EXPECT_NE(std::string(MString(musik->getFullPath()).getStr()), rootPath.getStr());
    EXPECT_EQ(readAll(manager->openFile("GAME:\\Data\\Ton\\readme.txt")), "lies mich")
        << "the cached root was not moved into Musik";
}

TEST_F(GameData, WritableWalkReopensTheContainerWhenNobodyElseHoldsIt)
{
    EXPECT_EQ(readAll(manager->openFile("GAME:\\Data\\Ton\\readme.txt")), "lies mich");
    ASSERT_EQ(manager->isopen("D:\\Data\\Ton.fsy")->getMode(), RDiskFile::kModeRead);

    {
        PRBasic<IFile> reading(manager->openFile("GAME:\\Data\\Ton\\Musik\\lied.wav"));
        ASSERT_TRUE(reading);
        EXPECT_EQ(manager->openDir("GAME:\\Data\\Ton", true), nullptr) << "a reader holds the container";
        EXPECT_EQ(manager->isopen("D:\\Data\\Ton.fsy")->getMode(), RDiskFile::kModeRead);
    }

    PRBasic<IDirectory> writable = manager->openDir("GAME:\\Data\\Ton", true);
    ASSERT_TRUE(writable);
    EXPECT_EQ(manager->isopen("D:\\Data\\Ton.fsy")->getMode(), RDiskFile::kModeUpdate);
    {
        PRBasic<IFile> saved(writable->createFile("Anna.sav"));
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved->write("stand", 5));
    }
    EXPECT_EQ(readAll(manager->openFile("GAME:\\Data\\Ton\\Anna.sav")), "stand");
    PRBasic<IDirectory>::release(writable);
    manager->Flush();
    EXPECT_EQ(counts(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(readAll(manager->openFile("GAME:\\Data\\Ton\\Anna.sav")), "stand") << "the save reached the disk";
}

// A container of the older free-list layout is read by a read-only walk,
// which cannot convert it, and converted once a walk makes it writable.
TEST_F(GameData, OlderLayoutContainerIsReadAndConvertedWhenWalkedWritable)
{
    {
        PRBasic<RDiskFile> file(new RDiskFile);
        ASSERT_TRUE(file->open("D:\\Data\\Ton.fsy", RDiskFile::kModeUpdate));
        uint8_t const oldListCount[4] = {1, 0, 0, 0};
        ASSERT_TRUE(file->goPos(RFSystem::kDescOldListCount, IFile::kFromStart) && file->write(oldListCount, 4));
    }
    EXPECT_EQ(readAll(manager->openFile("GAME:\\Data\\Ton\\readme.txt")), "lies mich");

    PRBasic<IDirectory> writable = manager->openDir("GAME:\\Data\\Ton", true);
    ASSERT_TRUE(writable);
    {
        PRBasic<IFile> saved(writable->createFile("Anna.sav"));
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved->write("stand", 5));
    }
    EXPECT_EQ(readAll(manager->openFile("GAME:\\Data\\Ton\\Anna.sav")), "stand");
}

// What a kill left (here a block handed out and never linked) is given back
// when a walk opens the container writable; reading changes nothing, and a
// container the pass cannot make sense of is left exactly as it is.
TEST_F(GameData, WritableOpeningGivesBackWhatAKillLeft)
{
    auto patch = [](uint32_t offset, std::string const& bytes) {
        PRBasic<RDiskFile> file(new RDiskFile);
        ASSERT_TRUE(file->open("D:\\Data\\Ton.fsy", RDiskFile::kModeUpdate));
        ASSERT_TRUE(file->goPos(int32_t(offset), IFile::kFromStart) &&
                    file->write(bytes.data(), int32_t(bytes.size())));
    };
    auto u32 = [](std::string const& bytes, size_t offset) {
        return uint32_t(uint8_t(bytes[offset])) | uint32_t(uint8_t(bytes[offset + 1])) << 8 |
               uint32_t(uint8_t(bytes[offset + 2])) << 16 | uint32_t(uint8_t(bytes[offset + 3])) << 24;
    };
    std::string const before = media.tree.read("disc/Data/Ton.fsy");
    uint32_t const leaked = u32(before, RFSystem::kDescBlockCount);
    patch(leaked * RFSystem::kBlockSize, "\x99" + std::string(8, '\xFF') + std::string(503, '\0'));
    patch(RFSystem::kDescBlockCount, std::string{char(leaked + 1), 0, 0, 0});
    std::string const damaged = media.tree.read("disc/Data/Ton.fsy");

    EXPECT_EQ(readAll(manager->openFile("GAME:\\Data\\Ton\\readme.txt")), "lies mich");
    EXPECT_EQ(media.tree.read("disc/Data/Ton.fsy"), damaged) << "a read-only walk writes nothing";
    {
        PRBasic<IDirectory> writable = manager->openDir("GAME:\\Data\\Ton", true);
        ASSERT_TRUE(writable);
    }
    std::string const reclaimed = media.tree.read("disc/Data/Ton.fsy");
    EXPECT_EQ(u32(reclaimed, RFSystem::kDescFreeCount), u32(before, RFSystem::kDescFreeCount) + 1);
    EXPECT_EQ(reclaimed[leaked * RFSystem::kBlockSize], char(RFSystem::kTypeFreed));
    manager->Flush();

    // A free count the free list cannot hold: the container makes no sense.
    patch(RFSystem::kDescFreeCount, std::string{char(0xFF), 0, 0, 0});
    std::string const senseless = media.tree.read("disc/Data/Ton.fsy");
    {
        PRBasic<IDirectory> writable = manager->openDir("GAME:\\Data\\Ton", true);
        ASSERT_TRUE(writable);
        EXPECT_EQ(readAll(manager->openFile("GAME:\\Data\\Ton\\readme.txt")), "lies mich");
    }
    EXPECT_EQ(media.tree.read("disc/Data/Ton.fsy"), senseless);
}

TEST_F(GameData, WritableWalkOpensAFreshContainerForUpdating)
{
    PRBasic<IDirectory> writable = manager->openDir("GAME:\\Data\\Ton\\Musik", true);
    ASSERT_TRUE(writable);
    EXPECT_EQ(manager->isopen("D:\\Data\\Ton.fsy")->getMode(), RDiskFile::kModeUpdate);
    EXPECT_EQ(readAll(manager->openFile("GAME:\\Data\\Ton\\Musik\\lied.wav")), "song")
        << "a read walk uses the writable container";
}

TEST_F(GameData, KeysAndMediaOfPaths)
{
    EXPECT_EQ(std::string(manager->checkWhichCd("GAME:\\Data").getStr()), "GAME");
    EXPECT_EQ(std::string(manager->checkWhichCd("d:\\Data\\Ton.fsy").getStr()), "GAME");
    EXPECT_EQ(std::string(manager->checkWhichCd("C:\\Prog\\x").getStr()), "");

    manager->addAlias("Musik", "GAME:\\Data\\Ton\\Musik");
    EXPECT_EQ(readAll(manager->openFile("Musik\\lied.wav")), "song");
    manager->addAlias("Stand", "SAVE:");
    media.tree.file("save/a.sav", "gespeichert");
    EXPECT_EQ(readAll(manager->openFile("Stand\\a.sav")), "gespeichert");
}

TEST_F(GameData, DiskFilesReachTheGlobalManagerThroughTheHooks)
{
    EXPECT_FALSE(FileManagerHooks::flush()) << "no manager in globalFileManagement yet";
    globalFileManagement = manager;
    EXPECT_EQ(std::string(FileManagerHooks::translate("GAME:\\Data").getStr()), "D:\\Data");
    EXPECT_EQ(std::string(FileManagerHooks::translate("ZZZ:\\x").getStr()), "") << "no medium, no requests";

    EXPECT_EQ(readAll(manager->openFile("GAME:\\Data\\Bilder\\a.bmp")), "pic");
    globalFSPrefix->setPrefix("de_");
    EXPECT_EQ(counts(), (std::vector<int32_t>{0, 0, 0})) << "a prefix change flushes the manager";
    globalFSPrefix->setPrefix("");

    PRBasic<FileManager>::release(globalFileManagement);
    EXPECT_FALSE(FileManagerHooks::flush());
}

} // namespace
