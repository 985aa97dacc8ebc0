/*
 * Follows changes on their way from models to views. A link joins one model and one view and
 * carries two change records, one for the model and one for its commands. What a model reports
 * goes into the records of its links, and a view's update calls updateModel for a link with
 * something pending. The view reads the records, lets processModel run the queued commands, and
 * then marks both records as done. Either side may go away first, even during an update, so a link
 * has to be checked before it is used again.
 */
#include <appshell/ChangePropagator.h>
#include <appshell/ModelView.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

TEST(ChangePropagator, FlagsAreRecordedUntilUpdateDone)
{
    PRBasic<ChangePropagator> p = new ChangePropagator;
    EXPECT_FALSE(p->isChanged());
    p->setFlag(5);
    EXPECT_TRUE(p->isChanged());
    EXPECT_TRUE(p->testFlag(5));
    EXPECT_FALSE(p->testFlag(6));
    EXPECT_FALSE(p->testFlag(200));
    EXPECT_FALSE(p->testFlag(-1));
    // The count is the highest flag touched plus one, so 5 gives 6. Testing flag 200 reads as
    // unset and does not enlarge the record.
    EXPECT_EQ(p->getFlagCount(), 6);
    p->setFlag(0);
    p->setFlag(31);
    // Flags 31 and 32 lie on either side of a 32-bit boundary; their neighbours are tested to show
    // that none spills over.
    p->setFlag(32);
    p->setFlag(300);
    for (int32_t n : {0, 5, 31, 32, 300})
        EXPECT_TRUE(p->testFlag(n)) << n;
    for (int32_t n : {1, 30, 33, 299})
        EXPECT_FALSE(p->testFlag(n)) << n;
    p->updateDone();
    EXPECT_FALSE(p->isChanged());
    for (int32_t n : {0, 5, 6, 31, 32, 200, 300})
        EXPECT_FALSE(p->testFlag(n)) << n;
    // The flags are cleared but the room for them stays: 300 + 1.
    EXPECT_EQ(p->getFlagCount(), 301);
}

TEST(ChangePropagator, ClearFlagGrowsWithoutMarkingChanged)
{
    PRBasic<ChangePropagator> p = new ChangePropagator;
    p->clearFlag(40);
    EXPECT_FALSE(p->isChanged());
    EXPECT_EQ(p->getFlagCount(), 41);
    p->setFlag(40);
    p->clearFlag(40);
    EXPECT_FALSE(p->testFlag(40));
    // Clearing a flag does not take back the changed mark; updateDone does that.
    EXPECT_TRUE(p->isChanged());
}

TEST(ChangePropagator, RedrawIgnoresFlagsButQueuesEvents)
{
    PRBasic<ChangePropagator> p = new ChangePropagator;
    p->setFlag(1);
    p->addEvent(new ChangeEvent(nullptr));
    // A redraw covers whatever was recorded before, so the flag and the queued event are dropped.
    // Flags set later are ignored as well, but events added later are queued, since a redraw does
    // not stand in for them.
    p->requestRedraw();
    EXPECT_TRUE(p->isRedraw());
    EXPECT_TRUE(p->isChanged());
    EXPECT_FALSE(p->testFlag(1));
    EXPECT_EQ(p->getEventCount(), 0);
    p->setFlag(3);
    EXPECT_FALSE(p->testFlag(3));
    p->addEvent(new ChangeEvent(nullptr));
    EXPECT_EQ(p->getEventCount(), 1);
    p->updateDone();
    EXPECT_FALSE(p->isRedraw());
    EXPECT_FALSE(p->isChanged());
    EXPECT_EQ(p->getEventCount(), 0);
    p->setMaxMessages(10);
    EXPECT_EQ(p->getMaxMessages(), 10);
}

// Writes its number into the caller's vector when it is destroyed, which shows when an event dies.
// The vector is held by reference and must outlive the events.
struct TrackedEvent : ChangeEvent {
    TrackedEvent(int32_t n, std::vector<int32_t>& deleted) : ChangeEvent(nullptr), n(n), deleted(deleted) {}
    ~TrackedEvent() override { deleted.push_back(n); }
    int32_t n;
    std::vector<int32_t>& deleted;
};

TEST(ChangePropagator, EventsComeOutOldestFirstAndAreHandedOverAlive)
{
    std::vector<int32_t> deleted;
    PRBasic<ChangePropagator> p = new ChangePropagator;
    EXPECT_EQ(p->retrieveEvent(), nullptr);
    for (int32_t n = 0; n < 40; ++n) {
        p->addEvent(new TrackedEvent(n, deleted));
        // Takes one event out after every third one added, so the queue grows and shrinks at once.
        // That makes 13 retrievals, at n = 2, 5, up to 38, which take events 0 to 12 and leave 27,
        // the first of them 13.
        if (n % 3 == 2) {
            size_t before = deleted.size();
            PRBasic<ChangeEvent> out = p->retrieveEvent();
            ASSERT_TRUE(out);
            EXPECT_EQ(deleted.size(), before);
            // The queue has given up its reference, so the caller's is the only one left and
            // decides when the event dies.
            EXPECT_EQ(out->refCount(), 1);
        }
    }
    std::vector<int32_t> order;
    while (ChangeEvent* raw = p->retrieveEvent()) {
        // The raw pointer brings a reference with it; taking it over here destroys the event at
        // the end of each round.
        PRBasic<ChangeEvent> event = raw;
        order.push_back(static_cast<TrackedEvent*>(raw)->n);
    }
    ASSERT_EQ(order.size(), 27u);
    EXPECT_EQ(order.front(), 13);
    EXPECT_EQ(order.back(), 39);
    EXPECT_EQ(deleted.size(), 40u);

    p->addEvent(new TrackedEvent(100, deleted));
    // Dropping the last reference to the propagator must also destroy the event still queued in
    // it.
    p.operator=(nullptr);
    EXPECT_EQ(deleted.back(), 100);
}

// A model that records which commands reached each of its views.
struct Model : ModelBase {
    // Accepts a command without keeping anything; the recording is done by the view.
    bool executeCommand(Command*) override { return true; }
};

// Counts what arrives through a link, and can unlink a model in the middle of an update or of a
// command.
struct View : ViewBase {
    void updateModel(ModelViewLink* link) override
    {
        ++updates;
        // The records are read before updateDone, which clears them.
        redraws += link->getModelChanges()->isRedraw() ? 1 : 0;
        commandTableChanged += link->getCommandChanges()->isChanged() ? 1 : 0;
        flag3 = link->getModelChanges()->testFlag(3);
        // Runs the queued commands through executeCommand, so the link may be gone when this
        // returns. The check after it compares only the pointer and does not touch the link.
        processModel(link, 0, 0x7FFFFFFF);
        // A command may have unlinked the model.
        if (!getLinks().contains(link))
            return;
        // Without these two calls the link would stay marked as changed, and the next update would
        // report the same things again.
        link->getModelChanges()->updateDone();
        link->getCommandChanges()->updateDone();
        // Comes last because the link must not be used once the model is unlinked.
        if (unlinkOnUpdate)
            unlinkModel(link->getModel());
    }
    bool executeCommand(Command* command) override
    {
        // The command is read before the unlinking, which removes the link that delivered it.
        executed.push_back({command->getId(), command->getIntParam(0)});
        if (unlinkOnExecute)
            unlinkModel(unlinkOnExecute);
        return true;
    }
    int updates = 0;
    int redraws = 0;
    int commandTableChanged = 0;
    bool flag3 = false;
    bool unlinkOnUpdate = false;
    ModelBase* unlinkOnExecute = nullptr;
    std::vector<std::pair<int32_t, int32_t>> executed;
};

PRBasic<Command> makeCommand(int32_t id, int32_t param)
{
    PRBasic<Command> command = new Command;
    command->setId(id);
    command->setIntParam(0, param);
    return command;
}

TEST(ModelView, FirstUpdateRedrawsAndLaterOnlyWhatChanged)
{
    Model model;
    View view;
    view.linkModel(&model);
    // Linking the same model twice keeps a single link; a second one would deliver each change
    // twice.
    view.linkModel(&model);
    EXPECT_EQ(view.getLinks().count(), 1);
    EXPECT_EQ(model.getLinks().count(), 1);
    view.update();
    EXPECT_EQ(view.updates, 1);
    // A new link starts with a redraw pending, so the first update reaches the view although the
    // model reported nothing.
    EXPECT_EQ(view.redraws, 1);
    // Nothing was recorded since, so updateModel is not called.
    view.update();
    EXPECT_EQ(view.updates, 1);

    model.changeSetFlag(3);
    view.update();
    EXPECT_EQ(view.updates, 2);
    EXPECT_TRUE(view.flag3);
    EXPECT_EQ(view.redraws, 1);

    model.addCommand("Go", 4, "");
    view.update();
    EXPECT_EQ(view.updates, 3);
    // A new command marks the command record only. The model record stays empty, which is why flag
    // 3 now reads false.
    EXPECT_EQ(view.commandTableChanged, 1);
    EXPECT_FALSE(view.flag3);
}

TEST(ModelView, CommandsReachEveryViewOnceInTheOrderSent)
{
    Model model;
    View first;
    View second;
    first.linkModel(&model);
    second.linkModel(&model);
    for (int32_t i = 1; i <= 3; ++i)
        model.changeSendCommand(makeCommand(10 + i, i));
    // An event that is no command travels in the same queue and must not show up among the
    // executed ones.
    model.changeAddEvent(new ChangeEvent(&model));
    first.update();
    second.update();
    const std::vector<std::pair<int32_t, int32_t>> expected = {{11, 1}, {12, 2}, {13, 3}};
    EXPECT_EQ(first.executed, expected);
    // Each link has its own queue, so the first view's update takes nothing away from the second.
    EXPECT_EQ(second.executed, expected);
    first.update();
    EXPECT_EQ(first.executed.size(), 3u);
}

TEST(ModelView, ViewOfTwoModelsProcessesEachLinkSeparately)
{
    Model a;
    Model b;
    View view;
    view.linkModel(&a);
    view.linkModel(&b);
    // Uses up the first redraw of both links, so that the count below covers only the commands.
    view.update();
    view.updates = 0;
    a.changeSendCommand(makeCommand(1, 0));
    b.changeSendCommand(makeCommand(2, 0));
    b.changeSendCommand(makeCommand(3, 0));
    view.update();
    // Two updates for three commands: updateModel runs once for each changed link, not once for
    // each command.
    EXPECT_EQ(view.updates, 2);
    EXPECT_EQ(view.executed, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {2, 0}, {3, 0}}));
}

TEST(ModelView, EitherSideDyingFirstLeavesTheOtherClean)
{
    View view;
    {
        Model model;
        view.linkModel(&model);
        EXPECT_EQ(view.getLinks().count(), 1);
    }
    // The dying model has removed its link from the view, so the update after it finds nothing to
    // visit.
    EXPECT_EQ(view.getLinks().count(), 0);
    view.update();
    EXPECT_EQ(view.updates, 0);

    Model model;
    {
        View other;
        other.linkModel(&model);
        EXPECT_EQ(model.getLinks().count(), 1);
    }
    EXPECT_EQ(model.getLinks().count(), 0);
    // Reporting changes with no view linked has to be harmless.
    model.changeSetFlag(1);
    model.changeSendCommand(makeCommand(1, 1));
}

TEST(ModelView, RelinkingAfterUnlinkWorks)
{
    Model model;
    View view;
    for (int round = 0; round < 3; ++round) {
        view.linkModel(&model);
        model.changeSendCommand(makeCommand(round, 0));
        view.update();
        // One more command arrives in each round, so a new link brings nothing over from the one
        // before.
        EXPECT_EQ(view.executed.size(), static_cast<size_t>(round + 1));
        view.unlinkModel(&model);
        EXPECT_EQ(view.getLinks().count(), 0);
        EXPECT_EQ(model.getLinks().count(), 0);
    }
    Model other;
    // Unlinking a model that was never linked and linking null both change nothing.
    view.unlinkModel(&other);
    view.linkModel(nullptr);
    EXPECT_EQ(view.getLinks().count(), 0);
}

// A view that drops a model while it processes it must not touch the
// deleted link afterwards.
TEST(ModelView, UnlinkingDuringUpdateOrExecuteIsSafe)
{
    Model a;
    Model b;
    View view;
    view.linkModel(&a);
    view.linkModel(&b);
    view.unlinkOnUpdate = true;
    // Each updateModel removes its own link while the view is still going through its links, and
    // the second model must be reached all the same.
    view.update();
    EXPECT_EQ(view.getLinks().count(), 0);

    view.unlinkOnUpdate = false;
    view.linkModel(&a);
    view.unlinkOnExecute = &a;
    a.changeSendCommand(makeCommand(1, 0));
    a.changeSendCommand(makeCommand(2, 0));
    view.update();
    // The first command unlinks the model, so the second, still queued, is dropped with the link.
    EXPECT_EQ(view.executed.size(), 1u);
    EXPECT_EQ(a.getLinks().count(), 0);
}

} // namespace
