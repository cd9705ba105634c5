#include <gtest/gtest.h>

#include "ui/UIClock.h"
#include "ui/UIManager.h"
#include "ui/effectors/RepeatingLocationEffector.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class RepeatingLocationEffectorTest : public UITest {
protected:
    RepeatingLocationEffectorTest() : mWidget(MakeUIRef<TestWidget>()) {}
    bool Tick(UIEffector& effector) {
        UIClock::GetGlobal()->Advance(1);
        return effector.Operate(mWidget.Get());
    }
    UIRef<TestWidget> mWidget;
};

TEST_F(RepeatingLocationEffectorTest, TheSlideStartsOverEachTimeItArrives) {
    // 60 pixels a second: one pixel a tick, from y 4 up to y 1.
    UIRef<RepeatingLocationEffector> slide =
        MakeUIRef<RepeatingLocationEffector>(UIPoint(0, 4), UIPoint(0, 1), UIPoint(0, 60));
    EXPECT_STREQ(slide->GetTypeName(), "RepeatingLocationEffector");
    EXPECT_TRUE(slide->IsA(UITypeId::LocationEffector));
    EXPECT_TRUE(slide->IsA(UITypeId::Effector));
    mWidget->SetLocation(UIPoint(0, 4));
    for (int run = 0; run < 3; ++run) {
        for (int32_t y : {3, 2, 1}) {
            EXPECT_FALSE(Tick(*slide)) << run;
            EXPECT_EQ(mWidget->GetLocation(), UIPoint(0, y)) << run;
        }
        // Standing on the target puts it back at the start, and it goes on.
        EXPECT_FALSE(Tick(*slide)) << run;
        EXPECT_EQ(mWidget->GetLocation(), UIPoint(0, 4)) << run;
    }
    // An object that is no widget ends it at once.
    UIRef<UIClock> clock = MakeUIRef<UIClock>();
    EXPECT_TRUE(slide->Operate(clock.Get()));

    // A copy slides the same way from the same start.
    UIRef<UIBaseObject> copy = slide->Clone();
    auto* twin = static_cast<RepeatingLocationEffector*>(copy.Get());
    EXPECT_STREQ(twin->GetTypeName(), "RepeatingLocationEffector");
    EXPECT_EQ(twin->GetStart(), UIPoint(0, 4));
    EXPECT_EQ(twin->GetTarget(), UIPoint(0, 1));
    EXPECT_EQ(twin->GetSpeed(), UIPoint(0, 60));
}

TEST_F(RepeatingLocationEffectorTest, TheManagerRunsItUntilItIsCancelled) {
    UIRef<RepeatingLocationEffector> slide =
        MakeUIRef<RepeatingLocationEffector>(UIPoint(0, 3), UIPoint(0, 1), UIPoint(0, 60));
    mWidget->SetLocation(UIPoint(0, 3));
    UIManager* manager = UIManager::GetInstance();
    manager->StartEffector(slide.Get(), mWidget.Get());
    for (int tick = 0; tick < 20; ++tick) {
        UIClock::GetGlobal()->Advance(1);
        manager->StepEffectors();
    }
    EXPECT_TRUE(manager->IsEffectorRunning(slide.Get(), mWidget.Get()));
    EXPECT_FALSE(slide->IsFinished());
    manager->CancelEffector(slide.Get(), mWidget.Get());
    EXPECT_FALSE(manager->IsEffectorRunning(slide.Get(), mWidget.Get()));
}

}  // namespace
