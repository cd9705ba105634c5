// Widgets a mission makes pulse: on real widgets of the UI manager's root
// page, started and stopped by the mission's actions.
#include <gtest/gtest.h>

#include "MissionTestSupport.h"
#include "knclient/missions/Mission.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/support/FakeTimer.h"
#include "ui/widgets/UIButton.h"

namespace {

class MissionFlashingWidgetTest : public missiontest::MissionFixture {
protected:
    MissionFlashingWidgetTest()
        : root(MakeUIRef<UIPage>()), panel(MakeUIRef<UIPage>()), button(MakeUIRef<UIButton>()) {
        panel->SetName("Panel");
        button->SetName("Map");
        EXPECT_TRUE(root->AddChild(panel.Get()));
        EXPECT_TRUE(panel->AddChild(button.Get()));
        button->SetOpacity(0.75f);
        panel->SetBackgroundColor(UIColor(10, 20, 30, 51));
        Manager().SetRootPage(root.Get());
        Player();
    }
    ~MissionFlashingWidgetTest() override {
        StopActiveMission();
        Manager().SetRootPage(nullptr);
    }
    static UIManager& Manager() { return *UIManager::GetInstance(); }
    // A mission whose start step runs the lines; a skip forward runs the
    // second step's.
    Mission* Run(const std::string& start, const std::string& next = std::string()) {
        Write("flash", "mission_step start\n" + start +
                           "mission_trigger skip_forward\nmission_action goto next\n"
                           "mission_step next\n" +
                           next);
        EXPECT_EQ(Start("flash"), Mission::kStarted);
        Frame();
        return GetActiveMission();
    }
    // Lets the pulses run for a while (the UI's frames on its own clock).
    void Pulse() {
        for (int i = 0; i < 20; ++i) {
            timer.Advance(50);
            Manager().Update();
        }
    }

    uitest::FakeTimer timer;
    UIRef<UIPage> root;
    UIRef<UIPage> panel;
    UIRef<UIButton> button;
};

TEST_F(MissionFlashingWidgetTest, AStoppedPulseGivesBackTheOpacityOfItsFirstStart) {
    Mission* mission =
        Run("mission_action flash_widget_start Panel.Map\n"
            "mission_action flash_widget_start Panel.Nothing\n",
            "mission_action flash_widget_stop Panel.Map\n");
    ASSERT_NE(mission, nullptr);
    EXPECT_TRUE(mission->GetFlashingWidgets().IsFlashing(button.Get()));
    EXPECT_EQ(mission->GetFlashingWidgets().GetCount(), 1u) << "a path of nothing is ignored";
    Pulse();
    EXPECT_NE(button->GetOpacity(), 0.75f);
    // A restart keeps the opacity from before the first pulse.
    mission->StartFlashingWidget("Panel.Map");
    Pulse();
    EXPECT_EQ(log.Count("Started flashing widget \"Panel.Map\"."), 2);
    mission->FireSkipForward();
    Frame();
    EXPECT_FALSE(mission->GetFlashingWidgets().IsFlashing(button.Get()));
    EXPECT_FLOAT_EQ(button->GetOpacity(), 0.75f);
    Pulse();
    EXPECT_FLOAT_EQ(button->GetOpacity(), 0.75f) << "the pulse was cancelled";
    // Stopping what does not flash only logs.
    mission->StopFlashingWidgetByPath("Panel.Map");
    EXPECT_GE(log.Count("Widget is not currently flashing!"), 1);
}

TEST_F(MissionFlashingWidgetTest, StoppingTheMissionGivesEveryWidgetItsOpacityBack) {
    Mission* mission =
        Run("mission_action flash_widget_start Panel\n"
            "mission_action flash_widget_start Panel.Map\n");
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->GetFlashingWidgets().GetCount(), 2u);
    Pulse();
    // A page pulses its background, not its opacity.
    EXPECT_NE(panel->GetBackgroundColor().a, 51);
    EXPECT_FLOAT_EQ(panel->GetOpacity(), 1.0f);
    StopActiveMission();
    EXPECT_EQ(panel->GetBackgroundColor().a, 51);
    EXPECT_FLOAT_EQ(button->GetOpacity(), 0.75f);
    Pulse();
    EXPECT_EQ(panel->GetBackgroundColor().a, 51);
    EXPECT_FLOAT_EQ(button->GetOpacity(), 0.75f);
}

}  // namespace
