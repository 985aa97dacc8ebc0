#include "MediumDrives.h"

#include <vaultfs/PathTranslation.h>
#include <vaultfs/RFAccess.h>

#include <corelib/Link.h>
#include <corelib/RCallback.h>

#include <platform/Clock.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::string text(MString const& s) { return std::string(s.getStr(), static_cast<size_t>(s.strLen())); }

// A drive monitor without thread in globalFileAccess for the test's time.
class Monitor {
public:
    Monitor() { globalFileAccess = new RFAccess(0, true, false); }
    ~Monitor() { PRBasic<RFAccess>::release(globalFileAccess); }
    Monitor(Monitor const&) = delete;
    Monitor& operator=(Monitor const&) = delete;

    void scan() { globalFileAccess->updateDrives(); }
};

// Answers the medium events and records them as "request:KEY" and so on.
struct MediumHost : RBasic, Linkable {
    bool onEvent(int32_t& result, uint32_t message, RBasic* param, void*)
    {
        auto* request = dynamic_cast<MediumRequest*>(param);
        std::string key = request ? request->key.getStr() : "?";
        char const* name = message == kMsgMediumRequest   ? "request:"
                           : message == kMsgMediumWaiting ? "waiting:"
                           : message == kMsgMediumFound   ? "found:"
                                                          : "other:";
        log.push_back(name + key);
        return answer ? answer(result, message) : true;
    }
    void attach(CBProducer& producer)
    {
        producer.addCallback(RMemberCallback<MediumHost>::create(this, &MediumHost::onEvent));
    }

    std::vector<std::string> log;
    std::function<bool(int32_t&, uint32_t)> answer;
};

PathTranslation folders(CBProducer* producer = nullptr)
{
    return PathTranslation("C:\\Save\\", "D:\\Spiel\\", "C:\\Prog\\", producer);
}

TEST(PathTranslation, KeysNameInstallationFoldersAndPlainPathsPass)
{
    Monitor monitor;
    PathTranslation paths = folders();
    struct Case {
        char const* path;
        char const* expected;
    };
    constexpr Case cases[] = {
        {"SAVE:Anna.sav", "C:\\Save\\Anna.sav"},
        {"save:\\Anna.sav", "C:\\Save\\Anna.sav"},
        {"LOCAL:cfg.ini", "C:\\Prog\\local\\cfg.ini"},
        {"PROG:Bin\\x.dll", "C:\\Prog\\Bin\\x.dll"},
        {"C:\\Data\\x.bmp", "C:\\Data\\x.bmp"},
        {"Data\\x.bmp", "Data\\x.bmp"},
        {":x", ":x"},
        {"", ""},
    };
    for (Case const& c : cases)
        EXPECT_EQ(text(paths.translatecdkey(c.path)), c.expected) << c.path;
}

TEST(PathTranslation, MediumKeyBecomesTheRootOfTheDriveCarryingIt)
{
    MediumDrives media;
    media.add('D', "disc", DRIVE_CDROM, "CD1:Spiel 1\n");
    Monitor monitor;
    monitor.scan();
    PathTranslation paths = folders();
    EXPECT_EQ(text(paths.translatecdkey("CD1:\\Data\\pic.bmp")), "D:\\Data\\pic.bmp");
    EXPECT_EQ(text(paths.translatecdkey("cd1:Data")), "D:\\Data");
    EXPECT_EQ(text(paths.translatecdkey("CD1:\\")), "D:\\") << "a lone backslash is not appended";
    EXPECT_EQ(text(paths.translatecdkey("Spiel 1:Data")), "D:\\Data") << "the key value names the medium too";
}

TEST(PathTranslation, AliasMatchesWholeComponentsAndPrefersAPresentMedium)
{
    MediumDrives media;
    media.add('E', "disc2", DRIVE_CDROM, "CD2:Zwei\n");
    Monitor monitor;
    monitor.scan();
    PathTranslation paths = folders();
    paths.addAlias("Bilder", "CD1:\\Bilder");
    paths.addAlias("BILDER", "CD2:\\Bilder");
    paths.addAlias("Ton", "PROG:Ton");

    EXPECT_EQ(text(paths.translatealias("bilder\\a.bmp")), "CD2:\\Bilder\\a.bmp") << "CD2 is present";
    EXPECT_EQ(text(paths.translatealias("Bilder")), "CD2:\\Bilder");
    EXPECT_EQ(text(paths.translatealias("Bildergalerie\\a")), "Bildergalerie\\a");
    EXPECT_EQ(text(paths.translatealias("Ton\\x.wav")), "PROG:Ton\\x.wav");
    EXPECT_EQ(text(paths.getAlias("Ton")), "PROG:Ton");
    EXPECT_EQ(text(paths.getAlias("Ton\\x")), "\xA7noentry\xA7");
    EXPECT_EQ(text(paths.getAlias("Musik")), "\xA7noentry\xA7");

    paths.removeAlias("bilder");
    EXPECT_EQ(text(paths.getAlias("Bilder")), "\xA7noentry\xA7") << "every record of the name goes";
    paths.addAlias("Bilder", "CD1:\\Eins");
    paths.addAlias("Bilder", "CD3:\\Drei");
    EXPECT_EQ(text(paths.getAlias("Bilder")), "CD1:\\Eins") << "no medium present: the first record";
    paths.removeAllAlias();
    EXPECT_EQ(text(paths.translatealias("Ton\\x.wav")), "Ton\\x.wav");

    EXPECT_EQ(text(PathTranslation::getCDkey("CD1:\\x")), "CD1");
    EXPECT_EQ(text(PathTranslation::getCDkey("plain")), "plain");
}

TEST(PathTranslation, ChangesFileReplacesTheLongestMatchingPrefix)
{
    TempTree tree;
    tree.file("upd/Changes.dat", "// Bilder\\ = never\r\n"
                                 "Bilder\\ = Neu\\Bilder\\\r\n"
                                 "\n"
                                 "  Bilder\\Alt\\ =\tPatch\\Alt\\  \n"
                                 "kein Gleichheitszeichen\n"
                                 " = leerer Schluessel\n"
                                 "Ton\\ = Erst\\\n"
                                 "TON\\ = Zweit\\\n"
                                 "Bilder\\Altbau\\ = Bau\\");
    PathTranslation paths = folders();
    paths.setUpdatePath(tree.windows("upd").c_str());
    struct Case {
        char const* path;
        char const* expected;
    };
    constexpr Case cases[] = {
        {"Bilder\\a.bmp", "Neu\\Bilder\\a.bmp"},
        {"bilder\\alt\\a.bmp", "Patch\\Alt\\a.bmp"},
        {"Bilder\\Altbau\\a", "Bau\\a"},
        {"Bilder\\Alte\\a", "Neu\\Bilder\\Alte\\a"},
        {"Bilder", "Bilder"},
        {"Ton\\x.wav", "Zweit\\x.wav"},
        {"Andere\\x", "Andere\\x"},
        {"A", "A"},
        {"", ""},
    };
    for (Case const& c : cases)
        EXPECT_EQ(text(paths.translatealias(c.path)), c.expected) << c.path;

    paths.setUpdatePath(tree.windows("missing").c_str());
    EXPECT_EQ(text(paths.translatealias("Bilder\\a.bmp")), "Bilder\\a.bmp") << "a missing file empties the table";
}

TEST(PathTranslation, ChangesFileOverOneMebibyteIsRefused)
{
    TempTree tree;
    std::string const line = "Bilder\\ = Neu\\Bilder\\\r\n";
    std::string padded = line + std::string((1 << 20) - line.size(), ' ');
    tree.file("exact/Changes.dat", padded);
    tree.file("over/Changes.dat", padded + " ");
    PathTranslation paths = folders();
    paths.setUpdatePath(tree.windows("exact").c_str());
    EXPECT_EQ(text(paths.translatealias("Bilder\\a.bmp")), "Neu\\Bilder\\a.bmp");
    paths.setUpdatePath(tree.windows("over").c_str());
    EXPECT_EQ(text(paths.translatealias("Bilder\\a.bmp")), "Bilder\\a.bmp");
}

TEST(PathTranslation, UpdateTableKeepsOneEntryPerKeyAndFindsPrefixesInAnyOrder)
{
    UpdateTable table;
    table.parse("b=1\na=2\nab=3\nabc=4\nAB=5\nabd\\x=6\n");
    EXPECT_EQ(table.getCount(), 5);
    struct Case {
        char const* path;
        char const* expected;
    };
    constexpr Case cases[] = {
        {"abcz", "4z"}, {"abz", "5z"}, {"abd\\y", "5d\\y"}, {"abd\\xy", "6y"}, {"az", "2z"}, {"bz", "1z"}, {"cz", "cz"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(text(table.translate(c.path)), c.expected) << c.path;
}

class MediumWait : public ::testing::Test {
protected:
    MediumWait() { platform::enableManualClock(0); }
    ~MediumWait() override { platform::disableManualClock(); }

    Monitor monitor;
    CBProducer producer;
    MediumHost host;
};

TEST_F(MediumWait, EndsAtOnceWithoutProducer)
{
    PathTranslation paths = folders();
    EXPECT_EQ(text(paths.translatecdkey("CD9:\\x")), "");
}

TEST_F(MediumWait, EndsWhenNoCallbackHandlesTheRequest)
{
    PathTranslation paths = folders(&producer);
    EXPECT_EQ(text(paths.translatecdkey("CD9:\\x")), "") << "no callbacks at all";

    host.attach(producer);
    int tries = 0;
    host.answer = [&](int32_t&, uint32_t message) { return message == kMsgMediumRequest || ++tries < 3; };
    DWORD start = GetTickCount();
    EXPECT_EQ(text(paths.translatecdkey("CD9:\\x")), "");
    EXPECT_EQ(host.log, (std::vector<std::string>{"request:CD9", "waiting:CD9", "waiting:CD9", "waiting:CD9"}));
    EXPECT_EQ(GetTickCount() - start, 150u) << "50 ms between tries";
}

TEST_F(MediumWait, EndsWhenTheHostCancels)
{
    PathTranslation paths = folders(&producer);
    host.attach(producer);
    host.answer = [&](int32_t& result, uint32_t) {
        result = -1;
        return true;
    };
    EXPECT_EQ(text(paths.translatecdkey("CD9:\\x")), "");
    EXPECT_EQ(host.log, (std::vector<std::string>{"request:CD9"}));

    host.log.clear();
    host.answer = [&](int32_t& result, uint32_t message) {
        if (message == kMsgMediumWaiting && host.log.size() == 3)
            result = -1;
        return true;
    };
    EXPECT_EQ(text(paths.translatecdkey("CD9:\\x")), "");
    EXPECT_EQ(host.log, (std::vector<std::string>{"request:CD9", "waiting:CD9", "waiting:CD9"}));
}

TEST_F(MediumWait, EndsWhenTheMediumArrives)
{
    MediumDrives media;
    PathTranslation paths = folders(&producer);
    host.attach(producer);
    host.answer = [&](int32_t&, uint32_t message) {
        if (message == kMsgMediumWaiting && host.log.size() == 3) {
            media.add('F', "late", DRIVE_CDROM, "CD9:Neun");
            monitor.scan();
        }
        return true;
    };
    EXPECT_EQ(text(paths.translatecdkey("CD9:\\Data\\x")), "F:\\Data\\x");
    EXPECT_EQ(host.log, (std::vector<std::string>{"request:CD9", "waiting:CD9", "waiting:CD9", "found:CD9"}));
}

} // namespace
