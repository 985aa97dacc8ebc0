#include <appshell/Command.h>
#include <appshell/CommandExec.h>
#include <appshell/Commandable.h>

#include <corelib/Link.h>
#include <corelib/RCallback.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Tracked : RBasic {
    explicit Tracked(bool& deleted) : deleted(deleted) {}
    ~Tracked() override { deleted = true; }
    bool& deleted;
};

TEST(Command, SettingASlotBeyondTheCountGrowsWithEmptySlots)
{
    PRBasic<Command> command = new Command;
    EXPECT_EQ(command->getCID(), 0x1027);
    EXPECT_EQ(command->getId(), 0);
    EXPECT_EQ(command->getUserData(), 0);
    EXPECT_EQ(command->getNumParams(), 0);
    command->setIntParam(3, 7);
    ASSERT_EQ(command->getNumParams(), 4);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(command->getParamType(i), 0) << i;
    EXPECT_EQ(command->getParamType(3), 1);
    EXPECT_EQ(command->getIntParam(3), 7);
    EXPECT_EQ(command->getNumResults(), 0);
}

TEST(Command, OverwritingChangesTheTypeAndVoidKeepsTheCount)
{
    PRBasic<Command> command = new Command;
    command->setStrParam(1, "Hallo");
    EXPECT_EQ(command->getParamType(1), 4);
    EXPECT_STREQ(command->getStrParam(1).getStr(), "Hallo");
    command->setBoolParam(1, true);
    EXPECT_EQ(command->getParamType(1), 2);
    EXPECT_TRUE(command->getBoolParam(1));
    command->setVoidParam(1);
    EXPECT_EQ(command->getParamType(1), 0);
    EXPECT_EQ(command->getNumParams(), 2);
    command->setVoidParam(5);
    EXPECT_EQ(command->getNumParams(), 6);
}

TEST(Command, ResultsAreASeparateListOfEveryType)
{
    bool deleted = false;
    PRBasic<Command> command = new Command;
    PRBasic<RBasic> object = new Tracked(deleted);
    command->setIntResult(0, -5);
    command->setBoolResult(1, true);
    command->setDoubleResult(2, 2.5);
    command->setStrResult(3, "x");
    command->setPtrResult(4, object);
    ASSERT_EQ(command->getNumResults(), 5);
    EXPECT_EQ(command->getNumParams(), 0);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(command->getResultType(i), i + 1);
    EXPECT_EQ(command->getIntResult(0), -5);
    EXPECT_TRUE(command->getBoolResult(1));
    EXPECT_EQ(command->getDoubleResult(2), 2.5);
    EXPECT_STREQ(command->getStrResult(3).getStr(), "x");
    EXPECT_EQ(command->getPtrResult(4), object);
}

// Getters check the slot, so a wrong guess never reads another type's value.
TEST(Command, GettersAnswerNeutralValuesForEmptyForeignOrMissingSlots)
{
    bool deleted = false;
    PRBasic<Command> command = new Command;
    command->setPtrParam(0, new Tracked(deleted));
    command->setStrParam(1, "text");
    command->setIntParam(2, 9);
    command->setVoidParam(3);
    for (int32_t i : {-1, 0, 1, 2, 3, 4, 100}) {
        if (i != 2) {
            EXPECT_EQ(command->getIntParam(i), 0) << i;
        }
        EXPECT_FALSE(command->getBoolParam(i)) << i;
        EXPECT_EQ(command->getDoubleParam(i), 0.0) << i;
        if (i != 1) {
            EXPECT_EQ(command->getStrParam(i).strLen(), 0) << i;
        }
        if (i != 0) {
            EXPECT_EQ(command->getPtrParam(i), nullptr) << i;
        }
    }
    EXPECT_EQ(command->getParamType(-1), 0);
    EXPECT_EQ(command->getParamType(4), 0);
    command->setIntParam(-1, 3);
    EXPECT_EQ(command->getNumParams(), 4);
}

TEST(Command, StoredObjectLivesUntilItsSlotLetsGo)
{
    struct Case {
        const char* how;
        void (*drop)(Command&);
    };
    const Case cases[] = {
        {"overwritten", [](Command& c) { c.setIntParam(0, 1); }},
        {"emptied", [](Command& c) { c.setVoidParam(0); }},
        {"replaced by another object", [](Command& c) { c.setPtrParam(0, nullptr); }},
    };
    for (const Case& c : cases) {
        bool deleted = false;
        PRBasic<Command> command = new Command;
        command->setPtrParam(0, new Tracked(deleted));
        EXPECT_FALSE(deleted) << c.how;
        c.drop(*command);
        EXPECT_TRUE(deleted) << c.how;
    }
    bool deleted = false;
    {
        PRBasic<Command> command = new Command;
        command->setPtrResult(2, new Tracked(deleted));
        EXPECT_FALSE(deleted);
    }
    EXPECT_TRUE(deleted);

    // Storing the object a slot already holds keeps it alive.
    deleted = false;
    PRBasic<Command> command = new Command;
    auto* object = new Tracked(deleted);
    command->setPtrParam(0, object);
    command->setPtrParam(0, object);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(command->getPtrParam(0), object);
}

TEST(Command, StringParameterIsACopy)
{
    PRBasic<Command> command = new Command;
    char text[] = "abc";
    command->setStrParam(0, MCString(text, 3));
    text[0] = 'z';
    EXPECT_STREQ(command->getStrParam(0).getStr(), "abc");
}

struct Target : Commandable {
    bool executeCommand(Command*) override { return true; }
    void commandChanged(int32_t id) override { changed.push_back(id); }
    std::vector<int32_t> changed;
};

TEST(Commandable, StatusOfUnknownAddedAndSetCommands)
{
    Target target;
    EXPECT_EQ(target.getCommandStatus(17), 9u);
    EXPECT_EQ(target.getCommandDescription(17), nullptr);
    CommandList* entry = target.addCommand("Open", 17, "Opens it");
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->name.getStr(), "Open");
    EXPECT_STREQ(entry->description.getStr(), "Opens it");
    EXPECT_EQ(target.getCommandDescription(17), entry);
    EXPECT_EQ(target.getCommandStatus(17), 0u);
    target.setCommandStatus(17, 2);
    EXPECT_EQ(target.getCommandStatus(17), 2u);
    target.setCommandStatus(17, 2);
    EXPECT_EQ(target.changed, (std::vector<int32_t>{17, 17, 17}));
    target.setCommandStatus(99, 4);
    EXPECT_EQ(target.changed.size(), 3u);

    PRBasic<Command> command = new Command;
    command->setId(17);
    EXPECT_EQ(target.testCommand(command), 2u);
    command->setId(18);
    EXPECT_EQ(target.testCommand(command), 9u);
}

TEST(Commandable, DuplicateIdsSetOnlyTheFirstButAllSetsEach)
{
    Target target;
    CommandList* first = target.addCommand("a", 5, "");
    CommandList* second = target.addCommand("b", 5, "");
    target.addCommand("c", 6, "");
    target.changed.clear();
    target.setCommandStatus(5, 3);
    EXPECT_EQ(first->status, 3u);
    EXPECT_EQ(second->status, 0u);
    target.changed.clear();
    target.setCommandStatusAll(7);
    EXPECT_EQ(first->status, 7u);
    EXPECT_EQ(second->status, 7u);
    EXPECT_EQ(target.getCommandStatus(6), 7u);
    EXPECT_EQ(target.changed, (std::vector<int32_t>{5, 5, 6}));
}

struct Listener : Linkable {
    bool on(int32_t&, uint32_t message, RBasic*, void*)
    {
        messages.push_back(message);
        return false;
    }
    std::vector<uint32_t> messages;
};

struct Exec : CommandExec {
    Exec(Command* command, bool& deleted) : CommandExec(command), deleted(deleted) {}
    ~Exec() override { deleted = true; }
    bool run() override
    {
        started();
        return true;
    }
    using CommandExec::finished;
    using CommandExec::progress;
    using CommandExec::started;
    bool& deleted;
};

TEST(CommandExec, AnnouncesStartProgressAndEndOnceAndHoldsItselfWhileRunning)
{
    PRBasic<Command> command = new Command;
    Listener listener;
    command->getProducer().addCallback(RMemberCallback<Listener>::create(&listener, &Listener::on));

    bool deleted = false;
    auto* exec = new Exec(command, deleted);
    exec->addRef();
    exec->finished();
    EXPECT_TRUE(listener.messages.empty());
    exec->run();
    exec->started();
    exec->progress();
    EXPECT_TRUE(exec->isRunning());
    exec->release();
    EXPECT_FALSE(deleted);
    exec->finished();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(listener.messages, (std::vector<uint32_t>{kMsgCommandStarted, kMsgCommandProgress, kMsgCommandFinished}));
}

TEST(CommandExec, HoldsItsCommandUntilDestroyed)
{
    bool execDeleted = false;
    bool objectDeleted = false;
    auto* command = new Command;
    command->setPtrParam(0, new Tracked(objectDeleted));
    {
        PRBasic<CommandExec> exec = new Exec(command, execDeleted);
        EXPECT_EQ(exec->getCommand(), command);
        EXPECT_FALSE(exec->action(1));
    }
    EXPECT_TRUE(execDeleted);
    EXPECT_TRUE(objectDeleted);
}

} // namespace
