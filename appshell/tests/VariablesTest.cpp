#include <appshell/Variables.h>

#include <vaultfs/RMemFile.h>

#include <platform/MessageBox.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> bytesOf(RMemFile& file)
{
    return {file.getMemPtr(), file.getMemPtr() + file.getLength()};
}

PRBasic<RMemFile> fileOf(std::vector<uint8_t> const& bytes)
{
    PRBasic<RMemFile> file = new RMemFile;
    if (!bytes.empty())
        file->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    file->goStart();
    return file;
}

TEST(Variables, OneNumberWritesTheDocumentedBytes)
{
    PRBasic<Variables> store = new Variables;
    store->createVariableInt("A", Variables::kPersistent, 1);
    store->createVariableInt("plain", Variables::kPlain, 5);
    store->createVariableInt("local", Variables::kLocal, 6);
    PRBasic<RMemFile> file = new RMemFile;
    ASSERT_TRUE(store->flush(file));
    EXPECT_EQ(bytesOf(*file), (std::vector<uint8_t>{0x00, 'A', 0x00, 0x01, 0x00, 0x00, 0x00, 0xFF}));
}

TEST(Variables, EmptyTextAndEmptyNameWriteSingleNuls)
{
    PRBasic<Variables> store = new Variables;
    store->createVariableStr("T", Variables::kPersistent, "");
    PRBasic<RMemFile> file = new RMemFile;
    ASSERT_TRUE(store->flush(file));
    EXPECT_EQ(bytesOf(*file), (std::vector<uint8_t>{0x01, 'T', 0x00, 0x00, 0xFF}));

    store->clearAll();
    store->createVariableInt("", Variables::kPersistent, -2);
    file = new RMemFile;
    ASSERT_TRUE(store->flush(file));
    EXPECT_EQ(bytesOf(*file), (std::vector<uint8_t>{0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(Variables, StatusFileRoundTripsEveryPersistentVariable)
{
    PRBasic<Variables> store = new Variables;
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) {
        std::string name = "Var" + std::to_string(i * 7919 % 1000);
        names.push_back(name);
        if (i % 2)
            store->createVariableInt(name.c_str(), Variables::kPersistent, i * 1000003);
        else
            store->createVariableStr(name.c_str(), Variables::kPersistent, ("Text \xE4 " + std::to_string(i)).c_str());
    }
    PRBasic<RMemFile> file = new RMemFile;
    ASSERT_TRUE(store->flush(file));
    file->goStart();

    PRBasic<Variables> copy = new Variables;
    ASSERT_TRUE(copy->read(file));
    EXPECT_TRUE(file->isEof());
    for (size_t i = 0; i < names.size(); ++i) {
        const char* name = names[i].c_str();
        EXPECT_EQ(copy->getStorageType(name), Variables::kPersistent) << name;
        ASSERT_EQ(copy->getVariableType(name), store->getVariableType(name)) << name;
        EXPECT_EQ(copy->getVariableValueInt(name), store->getVariableValueInt(name)) << name;
        EXPECT_STREQ(copy->getVariableValueStr(name).getStr(), store->getVariableValueStr(name).getStr()) << name;
    }
    // The copy writes the same bytes: the walk order depends only on the names.
    PRBasic<RMemFile> again = new RMemFile;
    ASSERT_TRUE(copy->flush(again));
    EXPECT_EQ(bytesOf(*again), bytesOf(*file));
}

TEST(Variables, ReadStopsAtTheEndOrTheEndByteAndFailsOnDamage)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
        int32_t a;  // value of "A" afterwards, -1 when missing
    };
    const Case cases[] = {
        {"empty file", {}, true, -1},
        {"end byte only", {0xFF}, true, -1},
        {"no end byte", {0x00, 'A', 0x00, 0x07, 0x00, 0x00, 0x00}, true, 7},
        {"stops at the end byte", {0x00, 'A', 0x00, 0x07, 0x00, 0x00, 0x00, 0xFF, 0x00, 'A', 0x00, 9, 0, 0, 0}, true, 7},
        {"later record wins", {0x00, 'A', 0x00, 1, 0, 0, 0, 0x00, 'a', 0x00, 2, 0, 0, 0}, true, 2},
        {"unknown type keeps what was read", {0x00, 'A', 0x00, 3, 0, 0, 0, 0x02, 'B', 0x00}, false, 3},
        {"name cut short", {0x00, 'A', 0x00, 3, 0, 0, 0, 0x00, 'B'}, false, 3},
        {"number cut short", {0x00, 'A', 0x00, 3, 0, 0}, false, -1},
        {"text cut short", {0x01, 'A', 0x00, 'x', 'y'}, false, -1},
    };
    for (const Case& c : cases) {
        PRBasic<Variables> store = new Variables;
        PRBasic<RMemFile> file = fileOf(c.bytes);
        EXPECT_EQ(store->read(file), c.ok) << c.what;
        if (c.a < 0) {
            EXPECT_EQ(store->getVariableReference("A"), nullptr) << c.what;
        } else {
            EXPECT_EQ(store->getVariableValueInt("A"), c.a) << c.what;
            EXPECT_EQ(store->getStorageType("A"), Variables::kPersistent) << c.what;
        }
    }
}

TEST(Variables, ReadReplacesAVariableOfTheOtherType)
{
    PRBasic<Variables> store = new Variables;
    store->createVariableInt("Name", Variables::kPersistent, 4);
    PRBasic<RMemFile> file = fileOf({0x01, 'n', 'a', 'm', 'e', 0x00, 'h', 'i', 0x00, 0xFF});
    ASSERT_TRUE(store->read(file));
    EXPECT_EQ(store->getVariableType("NAME"), ZnVariable::kTypeStr);
    EXPECT_STREQ(store->getVariableValueStr("Name").getStr(), "hi");
    EXPECT_STREQ(store->getVariableReference("Name")->getName().getStr(), "name");
}

TEST(Variables, TextWithANulIsWrittenUpToIt)
{
    PRBasic<Variables> store = new Variables;
    const char raw[] = {'a', '\0', 0x00, 'Z', 0x00};
    store->createVariableStr("T", Variables::kPersistent, MCString(raw, sizeof raw));
    PRBasic<RMemFile> file = new RMemFile;
    ASSERT_TRUE(store->flush(file));
    EXPECT_EQ(bytesOf(*file), (std::vector<uint8_t>{0x01, 'T', 0x00, 'a', 0x00, 0xFF}));
}

TEST(Variables, StorageTypeOfEveryCombination)
{
    struct Case {
        bool persistent, plain, local;
        int32_t expected;
    };
    constexpr Case kCases[] = {
        {false, false, false, -1}, {true, false, false, 1}, {false, true, false, 0}, {false, false, true, 2},
        {true, false, true, 2},    {true, true, false, -2}, {false, true, true, -2}, {true, true, true, -2},
    };
    for (const Case& c : kCases) {
        PRBasic<Variables> store = new Variables;
        if (c.persistent)
            store->createVariableInt("a_b", Variables::kPersistent, 1);
        if (c.plain)
            store->createVariableInt("A_B", Variables::kPlain, 1);
        if (c.local)
            store->createVariableInt("a_B", Variables::kLocal, 1);
        EXPECT_EQ(store->getStorageType("a b"), c.expected) << c.persistent << c.plain << c.local;
        EXPECT_EQ(store->getStorageType("a_b"), c.expected) << c.persistent << c.plain << c.local;
    }
}

TEST(Variables, LookupPrefersLocalThenPlainThenPersistent)
{
    PRBasic<Variables> store = new Variables;
    ZnVariable* persistent = store->createVariableInt("x", Variables::kPersistent, 1);
    EXPECT_EQ(store->getVariableReference("X"), persistent);
    store->createVariableInt("X", Variables::kPlain, 2);
    EXPECT_EQ(store->getVariableValueInt("x"), 2);
    store->createVariableStr("x", Variables::kLocal, "drei");
    EXPECT_EQ(store->getVariableType("x"), ZnVariable::kTypeStr);
    EXPECT_TRUE(store->setVariableValue("x", "vier"));
    EXPECT_STREQ(store->getVariableValueStr("x").getStr(), "vier");
    store->clearLocals();
    EXPECT_EQ(store->getVariableValueInt("x"), 2);
    EXPECT_EQ(persistent->getValueInt(), 1);
    store->clearAll();
    EXPECT_EQ(store->getVariableReference("x"), nullptr);
    EXPECT_EQ(store->getVariableValueInt("x"), 0);
    EXPECT_EQ(store->getVariableValueStr("x").strLen(), 0);
    EXPECT_EQ(store->getVariableType("x"), -1);
    EXPECT_FALSE(store->setVariableValue("x", 3));
}

TEST(Variables, CreatingReplacesTheSameNameInThatStorageOnly)
{
    PRBasic<Variables> store = new Variables;
    store->createVariableInt("n", Variables::kPersistent, 1);
    ZnVariable* again = store->createVariableInt("N", Variables::kPersistent, 2);
    EXPECT_EQ(store->getVariableReference("n"), again);
    PRBasic<RMemFile> file = new RMemFile;
    ASSERT_TRUE(store->flush(file));
    EXPECT_EQ(bytesOf(*file), (std::vector<uint8_t>{0x00, 'N', 0x00, 2, 0, 0, 0, 0xFF}));
    EXPECT_EQ(store->createVariableInt("n", 3, 1), nullptr);

    ZnVariable* kept = store->getCreateVariableReferenceInt("n", Variables::kPlain, 9);
    EXPECT_EQ(kept, again);
    ZnVariable* made = store->getCreateVariableReferenceStr("s", Variables::kLocal, "t");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(store->getStorageType("s"), Variables::kLocal);
    EXPECT_STREQ(made->getValueStr().getStr(), "t");
}

TEST(Variables, GlobalStoreAndDumpThroughTheMessageSink)
{
    Variables::init();
    ASSERT_TRUE(globalVariables);
    globalVariables->createVariableInt("Punkte", Variables::kPersistent, 12);
    globalVariables->createVariableStr("Name", Variables::kLocal, "Ute");
    platform::clearRecordedMessageBoxes();
    globalVariables->dump();
    auto boxes = platform::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Globale Variablen DUMP");
    EXPECT_NE(boxes[0].text.find("Punkte = 12"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("Name = \"Ute\""), std::string::npos) << boxes[0].text;

    MString one;
    globalVariables->getVariablesAsString(one, globalVariables->getVariableReference("Punkte"));
    EXPECT_STREQ(one.getStr(), "Punkte = 12\n");
    Variables::deinit();
    EXPECT_FALSE(globalVariables);
}

} // namespace
