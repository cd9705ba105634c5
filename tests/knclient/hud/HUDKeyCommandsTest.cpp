// The HUD's side of the key commands on the sample markup: the escape key,
// closing every window, the radar's show rule and the overhead map's layer
// keys, reached through the UI module as a key press reaches them.
#include <gtest/gtest.h>

#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDWindowTable.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/radar/Radar.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/options/Settings.h"
#include "knclient/ui/KNUICommandParser.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIText.h"

namespace {

using hudtest::TestView;

class HUDKeyCommandsTest : public hudtest::HUDFixture {
protected:
    HUDKeyCommandsTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord(), gametest::JeepRecord()});
        // The game's page is up.
        hudPage->SetVisible(true);
    }
    HUDWindow* Window(HUDRole role) const {
        HUDWindow* window = hud->GetWindow(role);
        EXPECT_TRUE(window != nullptr && window->GetWidget() != nullptr) << static_cast<int>(role);
        return window;
    }
    bool EscapeMenuShown() const { return Window(HUDRole::kEscapeMenu)->IsVisible(); }
    TestView* OpenTerminal(GameObject* object) {
        auto view = std::make_unique<TestView>(HUDView::kModeTerminal, object,
                                               AddPage("Terminal", UIRect(0, 0, 200, 100)));
        return static_cast<TestView*>(hud->OpenView(std::move(view)));
    }
    static int32_t Action(const char* name) {
        int32_t action = -1;
        EXPECT_TRUE(FindActionByName(name, action)) << name;
        return action;
    }
};

TEST_F(HUDKeyCommandsTest, EscapeClosesAnOpenTerminalFirstAndOpensTheMenuTheNextTime) {
    ASSERT_TRUE(hudPage->IsVisible());
    TestView* view = OpenTerminal(objects.Create("jeep", 10));
    ASSERT_NE(view, nullptr);
    hud->HandleEscapeKey(true);
    EXPECT_FALSE(hud->IsViewOpen(view));
    EXPECT_EQ(view->closes, 1);
    EXPECT_FALSE(EscapeMenuShown());
    hud->HandleEscapeKey(true);
    EXPECT_TRUE(EscapeMenuShown());
    // A third escape shuts the menu again.
    hud->HandleEscapeKey(true);
    EXPECT_FALSE(EscapeMenuShown());
}

TEST_F(HUDKeyCommandsTest, EscapeDuringADragOnlyCancelsTheDrag) {
    HUDDragAndDropManager* drag = hud->GetDragAndDropManager();
    ASSERT_NE(drag, nullptr);
    drag->SetDragInProgress(true);
    hud->HandleEscapeKey(true);
    EXPECT_FALSE(drag->IsDragInProgress());
    EXPECT_FALSE(EscapeMenuShown());
    // The module's own step that called off an action keeps the menu shut.
    hud->HandleEscapeKey(false);
    EXPECT_FALSE(EscapeMenuShown());
}

TEST_F(HUDKeyCommandsTest, EscapeOnTheMapClosesOnlyTheHelpPopupThenTheMap) {
    ASSERT_TRUE(ui->ToggleOverheadMap(false));
    HUDWindow* help = Window(HUDRole::kExclamationHelp);
    (void)help->SetVisible(true);
    hud->HandleEscapeKey(true);
    EXPECT_FALSE(help->IsVisible());
    EXPECT_TRUE(hud->IsOverheadMapOpen());
    hud->HandleEscapeKey(true);
    EXPECT_FALSE(hud->IsOverheadMapOpen());
    EXPECT_FALSE(ui->IsOverheadMapMode());
    EXPECT_FALSE(EscapeMenuShown());
}

// The mail pane closes with the others but does not count as open; each
// other window counts.
TEST_F(HUDKeyCommandsTest, CloseAllWindowsCountsEveryWindowButTheMailPane) {
    const HUDRole counted[] = {HUDRole::kCharacterPane, HUDRole::kPlayerPane, HUDRole::kVoiceMacro,
                               HUDRole::kScores, HUDRole::kSoldierManagement};
    HUDWindow* mail = Window(HUDRole::kMailPane);
    (void)mail->SetVisible(true);
    ASSERT_TRUE(mail->IsVisible());
    EXPECT_FALSE(hud->CloseAllWindows(false));
    EXPECT_FALSE(mail->IsVisible());
    for (HUDRole role : counted) {
        HUDWindow* window = Window(role);
        (void)window->SetVisible(true);
        ASSERT_TRUE(window->IsVisible()) << static_cast<int>(role);
        EXPECT_TRUE(hud->CloseAllWindows(true)) << static_cast<int>(role);
        EXPECT_FALSE(window->IsVisible()) << static_cast<int>(role);
    }
    EXPECT_FALSE(hud->CloseAllWindows(true));
}

TEST_F(HUDKeyCommandsTest, AMinimisedRadarIsShownOnlyWhenForced) {
    HUDWindow* radar = Window(HUDRole::kRadar);
    ASSERT_TRUE(radar->SetMinimized(true, false));
    hud->ShowRadar(true, false);
    EXPECT_FALSE(radar->IsVisible());
    hud->ShowRadar(true, true);
    EXPECT_TRUE(radar->IsVisible());
    hud->ShowRadar(false, true);
    EXPECT_FALSE(radar->IsVisible());
}

// The map keys reach the window through the UI module's command: the
// battle-plan layer flips in the set of the map's mode, and the facility
// layers only on a continent.
TEST_F(HUDKeyCommandsTest, TheMapKeysFlipLayersInTheSetOfTheMapsMode) {
    OverheadMapUI* map = hud->GetOverheadMap();
    ASSERT_NE(map, nullptr);
    ui->ExecuteKeyCommand(Action("@GA_ToggleOverheadMap"));
    ASSERT_TRUE(hud->IsOverheadMapOpen());
    const bool plain = map->IsLayerOnInSet(4, false);
    const bool respawn = map->IsLayerOnInSet(4, true);
    ui->ExecuteKeyCommand(Action("@GA_ToggleSOI"));
    EXPECT_NE(map->IsLayerOnInSet(4, false), plain);
    EXPECT_EQ(map->IsLayerOnInSet(4, true), respawn);
    map->SetModeFlags(OverheadMapUI::kModeRespawnSelect);
    ui->ExecuteKeyCommand(Action("@GA_ToggleSOI"));
    EXPECT_NE(map->IsLayerOnInSet(4, true), respawn);
    EXPECT_NE(map->IsLayerOnInSet(4, false), plain);
    map->SetModeFlags(0);
    // The battle-plan key asks whether there is a plan to show or edit.
    const bool plans = map->IsLayerOn(OverheadMapUI::kOptionBattleplans);
    ui->ExecuteKeyCommand(Action("@GA_ToggleBattleplans"));
    EXPECT_EQ(map->IsLayerOn(OverheadMapUI::kOptionBattleplans),
              map->CanToggleBattleplans() ? !plans : plans);
    // The grid key goes through the grid's own switch; the tactical key
    // flips layer 26.
    const bool grid = map->IsLayerOn(OverheadMapUI::kLayerGrid);
    ui->ExecuteKeyCommand(Action("@GA_ToggleMapGrid"));
    EXPECT_NE(map->IsLayerOn(OverheadMapUI::kLayerGrid), grid);
    const bool tactical = map->IsLayerOn(OverheadMapUI::kLayerTactical);
    ui->ToggleTacticalDisplay();
    EXPECT_NE(map->IsLayerOn(OverheadMapUI::kLayerTactical), tactical);
    // The weather key never switches its layer.
    const bool weather = map->IsLayerOn(21);
    ui->ExecuteKeyCommand(Action("@GA_ToggleWeather"));
    EXPECT_EQ(map->IsLayerOn(21), weather);
}

// The key maps are live on the front end, where the HUD's page is hidden: a
// user name or password typed there, or its Escape, opens none of the HUD's
// windows behind it, so none stands over the world at the arrival.
TEST_F(HUDKeyCommandsTest, KeysOnTheFrontEndOpenNoWindowOfTheHiddenHud) {
    const struct {
        const char* action;
        HUDRole window;
    } keys[] = {
        {"@GA_TogglePlayerPane", HUDRole::kPlayerPane},
        {"@GA_ToggleCharacterPane", HUDRole::kCharacterPane},
        {"@GA_ToggleMailPane", HUDRole::kMailPane},
        {"@GA_ToggleManagementPane", HUDRole::kSoldierManagement},
        {"@GA_ToggleSessionStats", HUDRole::kSessionStats},
        {"@GA_ToggleOverheadMap", HUDRole::kOverheadMap},
        {"@GA_ClearHUD", HUDRole::kEscapeMenu},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.action);
        hudPage->SetVisible(false);
        ui->ExecuteKeyCommand(Action(key.action));
        hudPage->SetVisible(true);
        EXPECT_FALSE(Window(key.window)->IsVisible());
        EXPECT_FALSE(ui->IsOverheadMapMode());
        // On the game's page the same key opens it.
        ui->ExecuteKeyCommand(Action(key.action));
        EXPECT_TRUE(Window(key.window)->IsVisible());
        hud->CloseAllWindows(true);
        if (ui->IsOverheadMapMode()) {
            (void)ui->ToggleOverheadMap(false);
        }
        Window(key.window)->Hide();
    }
}

// A layer past the sets' 27 bits is refused, not shifted into another bit.
TEST_F(HUDKeyCommandsTest, ALayerOutsideTheSetIsRefused) {
    OverheadMapUI* map = hud->GetOverheadMap();
    ASSERT_NE(map, nullptr);
    const bool first = map->IsLayerOnInSet(0, true);
    const bool second = map->IsLayerOnInSet(0, false);
    for (int32_t layer : {27, 32, 59, -1}) {
        map->ShowLayer(layer);
        map->SetLayerInSet(layer, true);
        map->SetLayerInSet(layer, false);
        EXPECT_FALSE(map->IsLayerOn(layer)) << layer;
        EXPECT_FALSE(map->IsLayerOnInSet(layer, true)) << layer;
    }
    EXPECT_EQ(map->IsLayerOnInSet(0, true), first);
    EXPECT_EQ(map->IsLayerOnInSet(0, false), second);
}

// The hub's welcome event shows the UI module's dialog; the full map hides
// the name tags' page.
TEST_F(HUDKeyCommandsTest, TheWelcomeEventShowsTheDialogAndTheMapCoversTheGame) {
    game->SetHud(hud->GetGameHud());
    auto* welcome = static_cast<UIWidget*>(
        root->GetObjectFromPathTyped("Dialogs.WelcomeDialog", UITypeId::Page));
    ASSERT_NE(welcome, nullptr);
    EXPECT_FALSE(welcome->IsVisible());
    game->Receiver().OnReceive(GenericActionMessage(14));
    EXPECT_TRUE(welcome->IsVisible());

    EXPECT_FALSE(hud->GetGameHudHost().Windows().IsFullScreenPageUp());
    ASSERT_TRUE(ui->ToggleOverheadMap(false));
    EXPECT_TRUE(hud->GetGameHudHost().Windows().IsFullScreenPageUp());
    EXPECT_FALSE(ui->ToggleOverheadMap(false));
    EXPECT_FALSE(hud->GetGameHudHost().Windows().IsFullScreenPageUp());
    game->SetHud(&this->GameParts::hud);
}

// The hub's action for the map window's second display toggles the radar's
// glow ring of squad experience; the overhead map and its layers stay as
// they were.
TEST_F(HUDKeyCommandsTest, TheMapsSecondDisplayKeyTogglesTheRadarsSquadRing) {
    game->SetHud(hud->GetGameHud());
    OverheadMapUI* map = hud->GetOverheadMap();
    ASSERT_NE(map, nullptr);
    auto* radar = hud->GetWindowAs<Radar>(HUDRole::kRadar);
    ASSERT_NE(radar, nullptr);
    ASSERT_TRUE(ui->ToggleOverheadMap(false));
    uint32_t before = 0;
    for (int32_t layer = 0; layer < 27; ++layer) {
        before |= map->IsLayerOn(layer) ? 1u << layer : 0u;
    }
    const bool ring = radar->IsSquadRingShown();
    EXPECT_TRUE(game->Actions().DoAction(102));
    EXPECT_EQ(radar->IsSquadRingShown(), !ring);
    uint32_t after = 0;
    for (int32_t layer = 0; layer < 27; ++layer) {
        after |= map->IsLayerOn(layer) ? 1u << layer : 0u;
    }
    EXPECT_EQ(after, before);
    EXPECT_TRUE(hud->IsOverheadMapOpen());
    EXPECT_TRUE(game->Actions().DoAction(102));
    EXPECT_EQ(radar->IsSquadRingShown(), ring);
    EXPECT_FALSE(ui->ToggleOverheadMap(false));
    game->SetHud(&this->GameParts::hud);
}

TEST_F(HUDKeyCommandsTest, TheOutfitListAndTheBugReportOpenAndCloseThroughTheHud) {
    HUDWindow* list = Window(HUDRole::kOutfitListPane);
    HUDWindow* bugs = Window(HUDRole::kBugReport);
    HUDWindow* mail = Window(HUDRole::kMailPane);
    ASSERT_TRUE(list != nullptr && bugs != nullptr && mail != nullptr);
    // The list opens over what is open.
    hud->ToggleMailPane();
    ASSERT_TRUE(mail->IsVisible());
    hud->ShowOutfitListPane();
    EXPECT_TRUE(list->IsVisible());
    EXPECT_TRUE(mail->IsVisible());
    EXPECT_TRUE(hud->IsOutfitListPaneOpen());
    // Open only while the game's page shows as well.
    hudPage->SetVisible(false);
    EXPECT_FALSE(hud->IsOutfitListPaneOpen());
    hudPage->SetVisible(true);
    // Its own close button.
    list->OnButtonPressed(static_cast<UIWidget*>(list->GetWidget()->GetChild("CloseButton")));
    EXPECT_FALSE(list->IsVisible());
    EXPECT_FALSE(hud->IsOutfitListPaneOpen());
    hud->ShowOutfitListPane();
    hud->HideOutfitListPane();
    EXPECT_FALSE(hud->IsOutfitListPaneOpen());

    hud->ShowBugReport();
    EXPECT_TRUE(bugs->IsVisible());
    hud->HideBugReport();
    EXPECT_FALSE(bugs->IsVisible());
    hud->ShowBugReport();
    bugs->OnButtonPressed(static_cast<UIWidget*>(bugs->GetWidget()->GetChild("CloseButton")));
    EXPECT_FALSE(bugs->IsVisible());
}

TEST_F(HUDKeyCommandsTest, TheConsolesHudColourRecoloursTheMarkedWidgetsOfThePage) {
    // The console: the process's parser when there is one.
    CommandParser own;
    CommandParser& parser = *CommandParser::GetGlobal();
    KNUICommandParser commands(*ui);
    UIPage* tinted = AddPage("Tinted", UIRect(0, 0, 20, 20));
    UIRef<UIText> marked = MakeUIRef<UIText>();
    (void)marked->SetProperty("colorize", u"true");
    ASSERT_TRUE(tinted->AddChild(marked.Get()));
    const struct {
        const char* line;
        uint8_t green;  // the marked text's green afterwards
    } cases[] = {
        {"ui_sethudcolor #102030\n", 0x20},
        // Not a colour: nothing changes.
        {"ui_sethudcolor green\n", 0x20},
        {"ui_sethudcolor #40FF60\n", 0xFF},
    };
    for (const auto& c : cases) {
        parser.ExecuteText(c.line);
        EXPECT_EQ(marked->GetColor().g, c.green) << c.line;
    }
    // Without its page the HUD has nothing to recolour.
    hud->DetachPage();
    parser.ExecuteText("ui_sethudcolor #000000\n");
    EXPECT_EQ(marked->GetColor().g, 0xFF);
}

TEST_F(HUDKeyCommandsTest, TheRadarTakesTheUsersRangesAndRotationWhenAsked) {
    auto* radar = hud->GetWindowAs<Radar>(HUDRole::kRadar);
    ASSERT_NE(radar, nullptr);
    Settings& settings = Settings::GetInstance();
    const char* names[] = {"game radar indoor", "game radar courtyard", "game radar outdoor"};
    int32_t saved[3];
    for (size_t i = 0; i < 3; ++i) {
        saved[i] = settings.GetInt(names[i]);
    }
    const bool savedRotate = settings.GetBool("game radar rotate");
    const float outdoor = radar->GetRanges().outdoorRange;
    // Steps 1 and 2; a step outside the table keeps the range.
    ASSERT_TRUE(settings.SetInt(names[0], 1));
    ASSERT_TRUE(settings.SetInt(names[1], 2));
    ASSERT_TRUE(settings.SetInt(names[2], 7));
    ASSERT_TRUE(settings.SetBool("game radar rotate", !savedRotate));
    hud->RefreshRadarSettings();
    EXPECT_FLOAT_EQ(radar->GetRanges().indoorRange, 100.0f);
    EXPECT_FLOAT_EQ(radar->GetRanges().courtyardRange, 200.0f);
    EXPECT_FLOAT_EQ(radar->GetRanges().outdoorRange, outdoor);
    EXPECT_EQ(radar->GetRanges().rotate, !savedRotate);
    for (size_t i = 0; i < 3; ++i) {
        (void)settings.SetInt(names[i], saved[i]);
    }
    (void)settings.SetBool("game radar rotate", savedRotate);
}

}  // namespace
