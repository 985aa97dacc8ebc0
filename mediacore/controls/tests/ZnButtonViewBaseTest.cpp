// The view base on the manual clock: the time step reaches the model, and
// the view redraws only for its own model's redraws and phases.
#include <mediacore/ZnButtonViewBase.h>

#include <mediacore/DisplayNotify.h>

#include <platform/Clock.h>

#include <gtest/gtest.h>

namespace {

// Stands in for a real view: updateElements only counts, so a test sees from draws how often the
// base asked for a redraw.
struct CountingView : ZnButtonViewBase {
    void updateElements() override { ++draws; }
    int draws = 0;
};

// The time goes in as an argument and the manual clock is not moved, so each test picks the exact
// millisecond its step reports.
void timeStep(CountingView& view, int32_t time)
{
    int32_t result = 0;
    view.getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, time, time));
}

void command(ZnButtonModel& model, int32_t id)
{
    PRBasic<Command> c = new Command;
    c->setId(id);
    model.executeCommand(c);
}

TEST(ZnButtonViewBaseTest, TimeStepDrivesTheModelAndPhasesRedraw)
{
    platform::enableManualClock(1000);
    PRBasic<ZnButtonModel> model = new ZnButtonModel;
    model->setFlags(ZnButtonModel::kLatch | ZnButtonModel::kClickOnRelease);
    model->setPressedTime(100);
    CountingView view;
    view.linkZnButtonModel(model);
    EXPECT_EQ(view.draws, 1);
    timeStep(view, 1000);
    EXPECT_EQ(view.draws, 2);  // the redraw the link asks for first
    timeStep(view, 1000);
    EXPECT_EQ(view.draws, 2);

    // The three commands come at time 1000 with a pressed time of 100, so the latch lasts until
    // 1100. The step at 1099 draws once for all three, from 2 to 3. The step at 1100 ends the
    // latch but draws nothing yet; the redraw for the new state follows at 1101.
    for (int32_t id : {ZnButtonModel::kCmdEnter, ZnButtonModel::kCmdDown, ZnButtonModel::kCmdUp})
        command(*model, id);
    EXPECT_EQ(model->getState(), ZnButtonModel::kLatchedOver);
    timeStep(view, 1099);
    EXPECT_EQ(view.draws, 3);
    EXPECT_EQ(model->getState(), ZnButtonModel::kLatchedOver);
    timeStep(view, 1100);
    EXPECT_EQ(view.draws, 3);
    EXPECT_EQ(model->getState(), ZnButtonModel::kOver);
    timeStep(view, 1101);
    EXPECT_EQ(view.draws, 4);
    platform::disableManualClock();
}

TEST(ZnButtonViewBaseTest, OtherModelsAndTheirChangesAreIgnored)
{
    PRBasic<ZnButtonModel> own = new ZnButtonModel;
    ZnButtonModel other;
    CountingView view;
    view.linkZnButtonModel(own);
    // Linking a second model must not replace the first. The two draws below are the one made when
    // own was linked and the one on the first step.
    view.linkModel(&other);
    timeStep(view, 0);
    EXPECT_EQ(view.draws, 2);
    command(other, ZnButtonModel::kCmdEnter);
    timeStep(view, 0);
    EXPECT_EQ(view.draws, 2);
    command(*own, ZnButtonModel::kCmdEnter);
    timeStep(view, 0);
    EXPECT_EQ(view.draws, 3);
}

TEST(ZnButtonViewBaseTest, SetFlagsRemembersWhetherTheModelMayPressOut)
{
    struct Probe : CountingView {
        using ZnButtonViewBase::pressOutAllowed;
    };
    PRBasic<ZnButtonModel> model = new ZnButtonModel;
    Probe view;
    // With no model linked the flag alone gives false. The same value set again after the link
    // gives true, so the answer rests on the model as well as on the flag.
    view.setFlags(0x40000);
    EXPECT_FALSE(view.pressOutAllowed());
    view.linkZnButtonModel(model);
    view.setFlags(0x40000);
    EXPECT_TRUE(view.pressOutAllowed());
    EXPECT_EQ(view.getFlags(), 0x40000u);
    model->setFlags(ZnButtonModel::kDownOnPress);
    view.setFlags(0);
    EXPECT_FALSE(view.pressOutAllowed());
}

} // namespace
