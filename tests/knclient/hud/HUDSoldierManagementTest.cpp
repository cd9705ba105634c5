// The soldier management launcher on the authored markup: its titles and
// key texts, the avatar it watches, its buttons' toggles and the states in
// which it holds them back.
#include <memory>
#include <string>

#include "core/files/IniFile.h"
#include "knclient/game/links/SessionManager.h"
#include "knclient/game/links/SessionOutfits.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/views/HUDSoldierManagement.h"
#include "knclient/input/KeyMapTestSupport.h"
#include "knclient/options/Settings.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

// The outfits' slot of the session with the one answer the launcher asks.
class FormingOutfits : public SessionOutfitManager {
public:
    bool CanFormOutfit() const override { return true; }
};

class HUDSoldierManagementTest : public HUDFixture {
protected:
    HUDSoldierManagementTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        // The game's page shows, as it does in the world.
        hudPage->SetVisible(true);
    }
    using Launcher = HUDSoldierManagement;
    Launcher* Window() const { return hud->GetWindowAs<Launcher>(HUDRole::kSoldierManagement); }
    UIButton* Button(size_t index) const { return Window()->GetButton(index).button; }
    std::u16string Name(size_t index) const {
        const UIText* text = Window()->GetButton(index).nameText;
        return text != nullptr ? text->GetLocalText() : u"(none)";
    }
    std::u16string Keys(size_t index) const {
        const UIText* text = Window()->GetButton(index).keymapText;
        return text != nullptr ? text->GetLocalText() : u"(none)";
    }
    bool Enabled(size_t index) const { return Button(index)->IsEnabled(); }
    bool Shown(HUDRole role) const { return hud->GetWindow(role)->IsWidgetVisible(); }
};

TEST_F(HUDSoldierManagementTest, TheButtonsShowTheirPanesTitlesAndTheKeysBoundToThem) {
    ASSERT_NE(Window(), nullptr);
    for (size_t i = 0; i < Launcher::kButtonCount; ++i) {
        ASSERT_NE(Button(i), nullptr) << Launcher::GetEntries()[i].volume;
        ASSERT_NE(Window()->GetButton(i).nameText, nullptr) << i;
        ASSERT_NE(Window()->GetButton(i).keymapText, nullptr) << i;
    }
    // Nothing is filled before the player has an avatar.
    EXPECT_EQ(Name(0), u"");
    Avatar* player = MakePlayer(10);
    EXPECT_EQ(Window()->GetWatchedAvatar(), player);
    const char16_t* titles[] = {
        u"Map",    u"Inventory", u"Character",          u"Players", u"Session", u"Performance",
        u"Outfit", u"Vehicle",   u"Combat engineering", u"Mail"};
    for (size_t i = 0; i < Launcher::kButtonCount; ++i) {
        EXPECT_EQ(Name(i), titles[i]) << i;
        // No key map is loaded yet: every key text is empty, never "Unmapped".
        EXPECT_EQ(Keys(i), u"") << i;
    }
    // The options screens bind a key: the launcher shows it after they tell
    // the HUD the key labels changed.
    KeyMapFixture keys;
    keys.WriteFile("user_keymap.lst", "km_addbinding \"N\" \"@GA_ToggleMailPane\"\n");
    ASSERT_TRUE(keys.manager().Initialize(KeyMapManager::GetSetId("hud")));
    hud->RefreshKeyLabels();
    EXPECT_FALSE(Keys(9).empty());
    EXPECT_NE(Keys(9), u"Unmapped");
    EXPECT_EQ(Keys(0), u"") << "the map's action is bound in no loaded key map";
    EXPECT_EQ(Keys(3), u"");
}

TEST_F(HUDSoldierManagementTest, TheWatchFollowsTheAvatarAndItsVehicleEnablesTheVehicleButton) {
    ASSERT_NE(Window(), nullptr);
    Avatar* first = MakePlayer(10);
    GameObject* buggy = objects.Create("crate", 11);
    ASSERT_NE(buggy, nullptr);
    EXPECT_FALSE(Enabled(Launcher::kVehicleButton));
    EXPECT_FALSE(Enabled(Launcher::kOutfitButton)) << "no outfit, and none may be formed";
    first->SetControlledVehicle(buggy);
    EXPECT_TRUE(Enabled(Launcher::kVehicleButton));
    first->SetControlledVehicle(nullptr);
    EXPECT_FALSE(Enabled(Launcher::kVehicleButton));
    // A respawn: the new avatar is watched, the old one let go.
    Avatar* second = MakePlayer(12);
    EXPECT_EQ(Window()->GetWatchedAvatar(), second);
    EXPECT_EQ(Subscriptions(*Window(), first, Avatar_ControlledVehicleChanged), 0);
    EXPECT_EQ(Subscriptions(*Window(), first, GameObject_Deleting), 0);
    EXPECT_EQ(Subscriptions(*Window(), second, Avatar_ControlledVehicleChanged), 1);
    EXPECT_EQ(Subscriptions(*Window(), second, GameObject_Deleting), 1);
    // The outfit manager says the player may form an outfit now.
    ASSERT_TRUE(game->Managers().InstallManager(SessionManagerKind::kOutfits,
                                                std::make_unique<FormingOutfits>()));
    hud->RefreshSoldierManagement();
    EXPECT_TRUE(Enabled(Launcher::kOutfitButton));
    // The watched avatar goes: the launcher forgets it.
    NotifyCode(nullptr, Game_PlayerAvatarChanged);
    EXPECT_EQ(Window()->GetWatchedAvatar(), nullptr);
}

TEST_F(HUDSoldierManagementTest, TheOutfitManagerRefreshesTheOutfitButtonThroughTheGame) {
    ASSERT_NE(Window(), nullptr);
    (void)MakePlayer(10);
    // The session's outfits manager, speaking to the HUD as in the program.
    game->SetHud(hud->GetGameHud());
    auto made = std::make_unique<SessionOutfits>(*game);
    SessionOutfits* outfits = made.get();
    ASSERT_TRUE(game->Managers().InstallManager(SessionManagerKind::kOutfits, std::move(made)));
    Button(Launcher::kOutfitButton)->SetEnabled(true);
    // The world is left: the manager forgets the outfit and the launcher
    // hears of it.
    outfits->Reset();
    EXPECT_FALSE(Enabled(Launcher::kOutfitButton));
    ASSERT_TRUE(game->Managers().InstallManager(SessionManagerKind::kOutfits,
                                                std::make_unique<SessionOutfitManager>()));
    game->SetHud(&this->GameParts::hud);
}

struct SoldierPressCase {
    const char* name;
    size_t button;
    HUDRole opens;
};

TEST_F(HUDSoldierManagementTest, APressRunsItsToggleAndClosesTheLauncher) {
    ASSERT_NE(Window(), nullptr);
    (void)MakePlayer(10);
    const SoldierPressCase cases[] = {
        {"players", 3, HUDRole::kPlayerPane},
        {"session", 4, HUDRole::kSessionStats},
        {"performance", 5, HUDRole::kPerformance},
        {"mail", 9, HUDRole::kMailPane},
    };
    for (const SoldierPressCase& c : cases) {
        ASSERT_FALSE(Shown(c.opens)) << c.name;
        hud->ToggleSoldierManagement();
        ASSERT_TRUE(Window()->IsWidgetVisible()) << c.name;
        Window()->OnButtonPressed(Button(c.button));
        EXPECT_TRUE(Shown(c.opens)) << c.name;
        EXPECT_FALSE(Window()->IsWidgetVisible()) << c.name;
        // The same button again closes the pane.
        hud->ToggleSoldierManagement();
        Window()->OnButtonPressed(Button(c.button));
        EXPECT_FALSE(Shown(c.opens)) << c.name;
    }
}

TEST_F(HUDSoldierManagementTest, ABusyAvatarOrNoAvatarLeavesTheLauncherOpenAndEscapeClosesIt) {
    ASSERT_NE(Window(), nullptr);
    hud->ToggleSoldierManagement();
    // The first show is remembered in the layout file at once.
    EXPECT_TRUE(
        IniFile(folder.Join("user_ui.lst")).ReadBool("SoldierManagement", "visible", false));
    // No avatar yet: nothing.
    Window()->OnButtonPressed(Button(9));
    EXPECT_TRUE(Window()->IsWidgetVisible());
    EXPECT_FALSE(Shown(HUDRole::kMailPane));
    Avatar* player = MakePlayer(10);
    for (uint32_t bit : {Avatar::kChargingModule, Avatar::kImprinting}) {
        player->AssignAvatarFlag(bit, true);
        Window()->OnButtonPressed(Button(1));
        Window()->OnButtonPressed(Button(9));
        EXPECT_TRUE(Window()->IsWidgetVisible()) << bit;
        EXPECT_FALSE(hud->IsInventoryOpen()) << bit;
        EXPECT_FALSE(Shown(HUDRole::kMailPane)) << bit;
        player->AssignAvatarFlag(bit, false);
    }
    hud->HandleEscapeKey(false);
    EXPECT_FALSE(Window()->IsWidgetVisible());
}

// The settings name the user's configuration when they first load (here
// from a window's layout, in the middle of the HUD's attach): the layout file
// takes the name and stays in the folder the UI module was given, so the
// launcher's first show is written where the layout is read.
TEST_F(HUDSoldierManagementTest, TheConfigurationNameKeepsTheLayoutFolder) {
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(ui->GetLayoutPath(), folder.Join("user_ui.lst"));
    ASSERT_TRUE(Settings::GetInstance().SetConfigurationName("other"));
    EXPECT_EQ(ui->GetLayoutPath(), folder.Join("other_ui.lst"));
    ASSERT_TRUE(Settings::GetInstance().SetConfigurationName("user"));
    EXPECT_EQ(ui->GetLayoutPath(), folder.Join("user_ui.lst"));
    hud->ToggleSoldierManagement();
    EXPECT_TRUE(
        IniFile(folder.Join("user_ui.lst")).ReadBool("SoldierManagement", "visible", false));
}

}  // namespace
}  // namespace hudtest
