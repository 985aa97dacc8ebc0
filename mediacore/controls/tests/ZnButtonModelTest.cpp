// The button model driven by scripts of view commands, with what two linked
// views receive after each step, on the manual clock.
#include <mediacore/ZnButtonModel.h>

#include <platform/Clock.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Writes what the model tells it: "o>n" for a phase change (checking that
// the phase to show follows with n), "D" for went down, "C" for clicked.
struct RecordingView : ViewBase {
    void updateModel(ModelViewLink* link) override
    {
        // The commands must be worked off before both change lists are marked done. The log of a
        // step would otherwise not be limited to what that step caused.
        processModel(link, 0, 0x7FFFFFFF);
        link->getModelChanges()->updateDone();
        link->getCommandChanges()->updateDone();
    }
    bool executeCommand(Command* command) override
    {
        switch (command->getId()) {
        case ZnButtonModel::kCmdPhaseChanged:
            add(std::to_string(command->getIntParam(0)) + ">" + std::to_string(command->getIntParam(1)));
            // The new phase is kept so that a following kCmdShowPhase can be compared with it. The
            // check runs when that command arrives; its absence is not noticed here.
            pendingPhase = command->getIntParam(1);
            break;
        case ZnButtonModel::kCmdShowPhase:
            EXPECT_EQ(command->getIntParam(0), pendingPhase);
            break;
        case ZnButtonModel::kCmdWentDown:
            add("D");
            break;
        case ZnButtonModel::kCmdClicked:
            add("C");
            break;
        default:
            break;
        }
        return true;
    }
    void add(std::string const& word) { log += (log.empty() ? "" : " ") + word; }
    // Reading the log also empties it, so the next step starts with an empty text and "" means
    // that nothing was heard.
    std::string take() { return std::exchange(log, std::string()); }

    std::string log;
    int32_t pendingPhase = -1;
};

// The first five go to the model as commands with the ids 1 to 5, in this order. The rest call its
// setters directly.
enum Op { Enter, Leave, Down, Up, Time, Disable, Enable, PressedTime, SetPressed, SetReleased };

// The state and the phase in heard are numbered differently. States 0 to 3 show the phase of the
// same number, but the latched states 4 and 5 show the phases 2 and 3, and phase 4 is the disabled
// look. So a latching release gives state 4 with nothing heard. The argument matters for Time, as
// a tick, and for PressedTime, as a duration.
struct Step {
    Op op;
    int32_t arg;
    int32_t state;
    char const* heard;
};

struct Case {
    char const* name;
    uint32_t flags;
    int32_t pressedTime;
    std::vector<Step> steps;
};

// The manual clock stays at this tick during a script; time passes only through the argument of
// Time. With a pressed time of 500 the latch ends at 1000 + 500, so 1499 keeps it and 1500
// releases it. Shortening the time to 300 moves the end to 1300.
constexpr DWORD kStart = 1000;

void run(ZnButtonModel& model, Step const& step)
{
    PRBasic<Command> command = new Command;
    switch (step.op) {
    case Enter:
    case Leave:
    case Down:
    case Up:
    case Time:
        command->setId(step.op == Enter ? 1 : step.op == Leave ? 2 : step.op == Down ? 3 : step.op == Up ? 4 : 5);
        command->setIntParam(0, step.arg);
        // The model accepts these five commands even when they change nothing, such as a press
        // while disabled.
        EXPECT_TRUE(model.executeCommand(command));
        break;
    case Disable:
        model.setEnable(false);
        break;
    case Enable:
        model.setEnable(true);
        break;
    case PressedTime:
        model.setPressedTime(step.arg);
        break;
    case SetPressed:
        model.setPressed(true);
        break;
    case SetReleased:
        model.setPressed(false);
        break;
    }
}

TEST(ZnButtonModelTest, ScriptsOfCommands)
{
    // Enters are counted for the two linked views: after two enters the first leave keeps state 1
    // and the second gives 0. A further leave does not take the count below zero, or the enter
    // after it would not reach state 1. While the model is disabled its state goes on following
    // enter, leave and release without a word to the views, and enabling then reports the move
    // from phase 4 to the phase reached meanwhile.
    const std::vector<Case> kCases = {
        {"default cycle",
         ZnButtonModel::kDefaultFlags,
         0,
         {{Enter, 0, 1, "0>1"}, {Down, 0, 2, "1>2 D"}, {Up, 0, 1, "2>1 C"}, {Leave, 0, 0, "1>0"}}},
        {"default: leaving while pressed keeps it pressed, the click comes on release",
         ZnButtonModel::kDefaultFlags,
         0,
         {{Enter, 0, 1, "0>1"}, {Down, 0, 2, "1>2 D"}, {Leave, 0, 2, ""}, {Up, 0, 1, "2>1 C"}}},
        {"two views: the second enter and the first leave change nothing",
         ZnButtonModel::kDefaultFlags,
         0,
         {{Enter, 0, 1, "0>1"}, {Enter, 0, 1, ""}, {Leave, 0, 1, ""}, {Leave, 0, 0, "1>0"}, {Leave, 0, 0, ""},
          {Enter, 0, 1, "0>1"}}},
        {"press in normal without 0x002 gives pressed-out",
         ZnButtonModel::kDefaultFlags,
         0,
         {{Down, 0, 3, "0>3"}, {Enter, 0, 2, "3>2"}, {Up, 0, 1, "2>1 C"}}},
        {"0x800 with 0x400: leave gives pressed-out, re-enter and end",
         0x800 | 0x400 | 0x010 | 0x008 | 0x020,
         0,
         {{Enter, 0, 1, "0>1"}, {Down, 0, 2, "1>2"}, {Leave, 0, 3, "2>3 C"}, {Enter, 0, 2, "3>2 D"},
          {Leave, 0, 3, "2>3 C"}, {Up, 0, 0, "3>0 C"}}},
        {"0x800 alone: leave while pressed gives normal",
         0x800 | 0x004,
         0,
         {{Enter, 0, 1, "0>1"}, {Down, 0, 2, "1>2"}, {Leave, 0, 0, "2>0 C"}}},
        {"0x002: pressing in normal gives pressed, coming up sends went down",
         0x002,
         0,
         {{Down, 0, 2, "0>2"}, {Up, 0, 1, "2>1 D"}, {Leave, 0, 0, "1>0"}}},
        {"toggle: presses alternate, releases do nothing",
         0x100 | 0x001 | 0x004,
         0,
         {{Enter, 0, 1, "0>1"}, {Down, 0, 2, "1>2 D"}, {Up, 0, 2, ""}, {Down, 0, 1, "2>1 C"}, {Down, 0, 2, "1>2 D"},
          {Leave, 0, 3, "2>3"}, {Down, 0, 0, "3>0"}}},
        {"latch: released when the time reaches the release time",
         0x200 | 0x001 | 0x004,
         500,
         {{Enter, 0, 1, "0>1"}, {Down, 0, 2, "1>2 D"}, {Up, 0, 4, ""}, {Time, 1499, 4, ""}, {Leave, 0, 5, "2>3"},
          {Enter, 0, 4, "3>2"}, {Time, 1500, 1, "2>1 C"}}},
        {"latch: a pending release shifts with the pressed time",
         0x200 | 0x001 | 0x004,
         500,
         {{Enter, 0, 1, "0>1"}, {Down, 0, 2, "1>2 D"}, {Up, 0, 4, ""}, {PressedTime, 300, 4, ""}, {Time, 1299, 4, ""},
          {Leave, 0, 5, "2>3"}, {Time, 1300, 0, "3>0 C"}}},
        {"disabled: presses ignored, other moves silent, enabling shows the kept phase",
         ZnButtonModel::kDefaultFlags,
         0,
         {{Enter, 0, 1, "0>1"}, {Disable, 0, 1, "1>4"}, {Down, 0, 1, ""}, {Leave, 0, 0, ""}, {Enter, 0, 1, ""},
          {Enable, 0, 1, "4>1"}, {Enable, 0, 1, ""}, {Down, 0, 2, "1>2 D"}}},
        {"disabled: a pressed button comes up without its click",
         ZnButtonModel::kDefaultFlags,
         0,
         {{Enter, 0, 1, "0>1"}, {Down, 0, 2, "1>2 D"}, {Disable, 0, 2, "2>4"}, {Up, 0, 1, ""},
          {Enable, 0, 1, "4>1"}}},
        {"setPressed",
         ZnButtonModel::kDefaultFlags,
         0,
         {{SetPressed, 0, 3, "0>3"}, {SetReleased, 0, 0, "3>0"}, {Enter, 0, 1, "0>1"}, {SetPressed, 0, 2, "1>2 D"},
          {SetReleased, 0, 1, "2>1 C"}}},
    };
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.name);
        platform::enableManualClock(kStart);
        // The model is declared before the views, so the views linked to it are destroyed first.
        ZnButtonModel model;
        RecordingView first;
        RecordingView second;
        first.linkModel(&model);
        second.linkModel(&model);
        model.setFlags(c.flags);
        model.setPressedTime(c.pressedTime);
        EXPECT_EQ(model.getPhase(), 0);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            run(model, c.steps[i]);
            // Both views are updated before either log is read, and both must have heard the same,
            // so neither may use up what the other is to receive.
            first.update();
            second.update();
            EXPECT_EQ(model.getState(), c.steps[i].state);
            EXPECT_EQ(first.take(), c.steps[i].heard);
            EXPECT_EQ(second.take(), c.steps[i].heard);
        }
        platform::disableManualClock();
    }
}

TEST(ZnButtonModelTest, AnswersOnlyItsOwnCommands)
{
    ZnButtonModel model;
    PRBasic<Command> command = new Command;
    // These ids lie on both sides of the accepted range 1 to 5. Refusing them must also leave the
    // default flags and the enabled state as they were.
    for (int32_t id : {0, 6, 7, 8, 9, 10}) {
        command->setId(id);
        EXPECT_FALSE(model.executeCommand(command)) << id;
    }
    EXPECT_EQ(model.getFlags(), 0x405u);
    EXPECT_TRUE(model.isEnabled());
}

TEST(ZnButtonModelTest, LatchReleaseAcrossTheTickWrap)
{
    // The release time passes the end of the 32-bit tick: 0xFFFFFF00 + 0x200 wraps to 0x100.
    platform::enableManualClock(0xFFFFFF00u);
    ZnButtonModel model;
    model.setFlags(0x200 | 0x004);
    model.setPressedTime(0x200);
    PRBasic<Command> command = new Command;
    for (int32_t id : {1, 3, 4}) {
        command->setId(id);
        model.executeCommand(command);
    }
    EXPECT_EQ(model.getState(), ZnButtonModel::kLatchedOver);
    command->setId(5);
    // As a plain unsigned number 0xFFFFFFF0 is larger than 0x100 and would release the latch too
    // early. Taken as a signed difference it is -272, so the release is still to come. The cast is
    // needed because command parameters are signed.
    command->setIntParam(0, static_cast<int32_t>(0xFFFFFFF0u));
    model.executeCommand(command);
    EXPECT_EQ(model.getState(), ZnButtonModel::kLatchedOver);
    // The difference is now zero, and reaching the release time is enough to end the latch.
    command->setIntParam(0, 0x100);
    model.executeCommand(command);
    EXPECT_EQ(model.getState(), ZnButtonModel::kOver);
    platform::disableManualClock();
}

} // namespace
