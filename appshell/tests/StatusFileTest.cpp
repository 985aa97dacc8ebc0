#include "TestDisk.h"

#include <appshell/Variables.h>

#include <filesystem>
#include <string>

namespace {

using StatusFile = TestDisk;

TEST_F(StatusFile, FlushWritesTheFileAndSetPersistencyFileReadsItBack)
{
    const std::string name = windows("save\\GlobVars.dat");
    PRBasic<Variables> store = new Variables;
    EXPECT_FALSE(store->setPersistencyFile(name.c_str()));
    EXPECT_STREQ(store->getPersistencyFile().getStr(), name.c_str());
    store->createVariableInt("A", Variables::kPersistent, 1);
    store->createVariableInt("plain", Variables::kPlain, 2);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(read("save/GlobVars.dat"), std::string("\x00" "A\x00\x01\x00\x00\x00\xFF", 8));
    EXPECT_FALSE(exists("save/GlobVars.dat.tmp"));

    store->setVariableValue("A", 5);
    store->createVariableStr("Name", Variables::kPersistent, "Ute");
    ASSERT_TRUE(store->flush());

    PRBasic<Variables> copy = new Variables;
    ASSERT_TRUE(copy->setPersistencyFile(name.c_str()));
    EXPECT_EQ(copy->getVariableValueInt("A"), 5);
    EXPECT_STREQ(copy->getVariableValueStr("Name").getStr(), "Ute");
    EXPECT_EQ(copy->getVariableReference("plain"), nullptr);
}

TEST_F(StatusFile, FailedWritesKeepTheOldFile)
{
    const std::string name = windows("save\\GlobVars.dat");
    PRBasic<Variables> store = new Variables;
    store->setPersistencyFile(name.c_str());
    store->createVariableInt("A", Variables::kPersistent, 1);
    ASSERT_TRUE(store->flush());
    const std::string before = read("save/GlobVars.dat");

    // A folder in the way of the temporary file: the create fails.
    folder("save/GlobVars.dat.tmp/blocker");
    store->setVariableValue("A", 2);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(read("save/GlobVars.dat"), before);
    std::filesystem::remove_all(path("save/GlobVars.dat.tmp"));

    PRBasic<Variables> unnamed = new Variables;
    EXPECT_FALSE(unnamed->flush());
    PRBasic<Variables> noFolder = new Variables;
    noFolder->setPersistencyFile(windows("missing\\GlobVars.dat").c_str());
    EXPECT_FALSE(noFolder->flush());
    noFolder->setPersistencyFile("GlobVars.dat");
    EXPECT_FALSE(noFolder->flush());
    EXPECT_EQ(read("save/GlobVars.dat"), before);
}

TEST_F(StatusFile, NewStateLeftUnderTheTemporaryNameIsRead)
{
    file("save/GlobVars.dat.tmp", std::string("\x00" "B\x00\x09\x00\x00\x00\xFF", 8));
    PRBasic<Variables> store = new Variables;
    ASSERT_TRUE(store->setPersistencyFile(windows("save\\GlobVars.dat").c_str()));
    EXPECT_EQ(store->getVariableValueInt("B"), 9);
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(exists("save/GlobVars.dat"));
    EXPECT_FALSE(exists("save/GlobVars.dat.tmp"));

    // Beside the file itself a temporary one is what a broken-off flush left:
    // it is not read, and removed.
    file("save/GlobVars.dat.tmp", std::string("\x00" "C\x00\x01\x00\x00\x00\xFF", 8));
    PRBasic<Variables> again = new Variables;
    ASSERT_TRUE(again->setPersistencyFile(windows("save\\GlobVars.dat").c_str()));
    EXPECT_EQ(again->getVariableValueInt("B"), 9);
    EXPECT_EQ(again->getVariableReference("C"), nullptr);
    EXPECT_FALSE(exists("save/GlobVars.dat.tmp"));
}

TEST_F(StatusFile, StartFindsTheFileOrACompleteTemporaryOneAndNothingElse)
{
    const std::string complete("\x00" "B\x00\x09\x00\x00\x00\xFF", 8);
    const std::string noEnd("\x00" "B\x00\x09\x00\x00\x00", 7);
    const std::string cutShort("\x00" "B\x00\x09\x00", 5);
    struct Case {
        const char* what;
        const char* file;       // nullptr: missing
        const char* temporary;  // nullptr: missing
        bool read;
        int32_t value;              // of B after the start
        const char* fileAfter;      // nullptr: missing
        const char* temporaryAfter; // nullptr: missing
    };
    const Case cases[] = {
        {"complete temporary file alone is put in place", nullptr, "complete", true, 9, "complete", nullptr},
        {"temporary file without the end byte", nullptr, "noEnd", false, 0, nullptr, "noEnd"},
        {"temporary file cut short", nullptr, "cutShort", false, 0, nullptr, "cutShort"},
        {"neither file", nullptr, nullptr, false, 0, nullptr, nullptr},
        {"the file itself needs no end byte", "noEnd", nullptr, true, 9, "noEnd", nullptr},
        {"a temporary file beside the file goes", "complete", "cutShort", true, 9, "complete", nullptr},
        {"a damaged file keeps the temporary one", "cutShort", "complete", false, 0, "cutShort", "complete"},
    };
    auto bytes = [&](const char* kind) {
        const std::string k(kind);
        return k == "complete" ? complete : k == "noEnd" ? noEnd : cutShort;
    };
    for (const Case& c : cases) {
        std::filesystem::remove(path("save/GlobVars.dat"));
        std::filesystem::remove(path("save/GlobVars.dat.tmp"));
        if (c.file)
            file("save/GlobVars.dat", bytes(c.file));
        if (c.temporary)
            file("save/GlobVars.dat.tmp", bytes(c.temporary));
        PRBasic<Variables> store = new Variables;
        EXPECT_EQ(store->setPersistencyFile(windows("save\\GlobVars.dat").c_str()), c.read) << c.what;
        EXPECT_EQ(store->getVariableValueInt("B"), c.value) << c.what;
        EXPECT_EQ(exists("save/GlobVars.dat"), c.fileAfter != nullptr) << c.what;
        if (c.fileAfter) {
            EXPECT_EQ(read("save/GlobVars.dat"), bytes(c.fileAfter)) << c.what;
        }
        EXPECT_EQ(exists("save/GlobVars.dat.tmp"), c.temporaryAfter != nullptr) << c.what;
        if (c.temporaryAfter) {
            EXPECT_EQ(read("save/GlobVars.dat.tmp"), bytes(c.temporaryAfter)) << c.what;
        }
    }
}

TEST_F(StatusFile, WithoutFileManagerNothingIsReadOrWritten)
{
    globalFileManagement = nullptr;
    PRBasic<Variables> store = new Variables;
    EXPECT_FALSE(store->setPersistencyFile(windows("save\\GlobVars.dat").c_str()));
    store->createVariableInt("A", Variables::kPersistent, 1);
    EXPECT_FALSE(store->flush());
    EXPECT_FALSE(exists("save/GlobVars.dat"));
}

} // namespace
