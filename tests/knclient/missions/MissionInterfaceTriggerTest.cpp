// Interface triggers on real widgets of the UI manager's root page and on
// the notices the camera, the help page and the map send.
#include <gtest/gtest.h>

#include "MissionTriggerFamilyTestSupport.h"
#include "knclient/missions/MissionInterfaceTriggers.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"

namespace {

// Builds a small tree, a root holding "Inner" with "Box" and "Go" in it, and makes it the UI
// manager's root page. Widget paths start below the root, hence "Inner.Box".
class MissionInterfaceTriggerTest : public missiontest::FamilyFixture {
protected:
    MissionInterfaceTriggerTest()
        : root(MakeUIRef<UIPage>()),
          inner(MakeUIRef<UIPage>()),
          box(MakeUIRef<UICheckbox>()),
          button(MakeUIRef<UIButton>()) {
        inner->SetName("Inner");
        box->SetName("Box");
        button->SetName("Go");
        EXPECT_TRUE(root->AddChild(inner.Get()));
        EXPECT_TRUE(inner->AddChild(box.Get()));
        EXPECT_TRUE(inner->AddChild(button.Get()));
        Manager().SetRootPage(root.Get());
        // The cursor is switched on up front, so a cursor trigger begins with its state already
        // true.
        Manager().SetMouseCursorActive(true);
        Player();
    }
    // The mission is stopped while its widgets are still on the root page. The root page is then
    // cleared, so the manager, which outlives the fixture, does not go on showing this tree.
    ~MissionInterfaceTriggerTest() override {
        StopActiveMission();
        Manager().SetRootPage(nullptr);
    }
    static UIManager& Manager() { return *UIManager::GetInstance(); }

    UIRef<UIPage> root;
    UIRef<UIPage> inner;
    UIRef<UICheckbox> box;
    UIRef<UIButton> button;
};

TEST_F(MissionInterfaceTriggerTest, ACheckedBoxFiresAtActivationAVisibleWindowDoesNot) {
    box->SetChecked(true);
    ASSERT_NE(Watch("ui_checkbox_checked Inner.Box"), nullptr);
    // Nothing has changed since the trigger was switched on: the box being checked already is
    // enough.
    EXPECT_EQ(Fired(), 1);
    box->SetChecked(false);
    box->SetChecked(true);
    EXPECT_EQ(Fired(), 2);
    StopActiveMission();

    ASSERT_NE(Watch("ui_checkbox_unchecked Inner.Box"), nullptr);
    // Fired() is not reset between the missions of a test, so 2 here means that the unchecked
    // trigger added nothing for a checked box.
    EXPECT_EQ(Fired(), 2);
    StopActiveMission();

    // The box must be visible beforehand, or the unchanged count below would not show that ui_show
    // waits for a change.
    ASSERT_TRUE(box->IsVisible());
    MissionTrigger* show = Watch("ui_show Inner.Box");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(Fired(), 2);
    box->SetVisible(false);
    box->SetVisible(true);
    EXPECT_EQ(Fired(), 3);
    // Switched off, the widget no longer holds the trigger.
    show->SetActive(false);
    box->SetVisible(false);
    box->SetVisible(true);
    EXPECT_EQ(Fired(), 3);
    EXPECT_EQ(static_cast<MissionTriggerWidget*>(show)->GetWidget(), nullptr);
}

TEST_F(MissionInterfaceTriggerTest, AButtonPathFiresOnEachPressAPagePathNever) {
    ASSERT_NE(Watch("ui_button_click Inner.Go"), nullptr);
    button->Press();
    button->Press();
    EXPECT_EQ(Fired(), 2);
    StopActiveMission();
    // A path to a page, or to nothing at all, still gives a trigger that can be watched; it just
    // does not react to the button. Only a line without any path is refused, as the last check
    // shows.
    ASSERT_NE(Watch("ui_button_click Inner"), nullptr);
    button->Press();
    StopActiveMission();
    ASSERT_NE(Watch("ui_button_click Inner.Nothing"), nullptr);
    button->Press();
    EXPECT_EQ(Fired(), 2);
    EXPECT_EQ(Make("ui_button_click", {}), nullptr);
}

TEST_F(MissionInterfaceTriggerTest, ACursorTriggerWaitsForTheNextChange) {
    ASSERT_TRUE(Manager().IsMouseCursorActive());
    MissionTrigger* trigger = Watch("ui_show_cursor");
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(Fired(), 0);
    Manager().SetMouseCursorActive(false);
    // Hiding the cursor is not counted. It only makes the next showing a change.
    EXPECT_EQ(Fired(), 0);
    Manager().SetMouseCursorActive(true);
    EXPECT_EQ(Fired(), 1);
    trigger->SetActive(false);
    Manager().SetMouseCursorActive(false);
    Manager().SetMouseCursorActive(true);
    EXPECT_EQ(Fired(), 1);
}

TEST_F(MissionInterfaceTriggerTest, MapAndRadarNoticesFireEachTime) {
    const std::pair<const char*, uint32_t> cases[] = {{"ui_map_zoom_in", 288},
                                                      {"ui_map_zoom_out", 289},
                                                      {"ui_radar_zoom_in", 290},
                                                      {"ui_select_drop_location", 285}};
    int expected = 0;
    for (const auto& [keyword, code] : cases) {
        SCOPED_TRACE(keyword);
        ASSERT_NE(Watch(keyword), nullptr);
        objects.BroadcastCode(code);
        objects.BroadcastCode(code);
        // A code that belongs to another keyword: 289 when 288 is being watched, otherwise 288. It
        // must not fire, so each pass adds exactly two and the totals run 2, 4, 6, 8.
        objects.BroadcastCode(code == 288 ? 289 : 288);
        expected += 2;
        EXPECT_EQ(Fired(), expected);
        StopActiveMission();
    }
}

TEST_F(MissionInterfaceTriggerTest, CameraAndHelpTriggersTestTheStateAtEachNotice) {
    familyHost.thirdPerson = true;
    ASSERT_NE(Watch("third_person"), nullptr);
    EXPECT_EQ(Fired(), 1);
    familyHost.thirdPerson = false;
    // The notice only prompts a look at the host's state. The camera is no longer in third person,
    // so the count stays at 1.
    objects.BroadcastCode(Game_CameraModeChanged);
    EXPECT_EQ(Fired(), 1);
    StopActiveMission();
    ASSERT_NE(Watch("first_person"), nullptr);
    // thirdPerson is still false from above, so this trigger holds at once and fires on
    // activation.
    EXPECT_EQ(Fired(), 2);
    StopActiveMission();

    // Without a help window: never.
    MissionTrigger* help = Watch("show_help_window");
    ASSERT_NE(help, nullptr);
    familyHost.helpVisible = true;
    objects.BroadcastCode(Game_HelpPageShown);
    EXPECT_EQ(Fired(), 2);
    // The page has counted as visible all along. Only with a window present as well does the same
    // notice fire.
    familyHost.hasHelp = true;
    objects.BroadcastCode(Game_HelpPageShown);
    EXPECT_EQ(Fired(), 3);
}

}  // namespace
