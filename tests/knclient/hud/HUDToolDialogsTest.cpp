// The held tools' choice dialogs on the sample markup: the virus upload
// dialog of a remote electronics kit on a main terminal and the turret
// upgrade dialog of a nano dispenser, opened through the game session's
// tool-window row.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/views/HUDUpgradeTurret.h"
#include "knclient/hud/views/HUDUploadVirus.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

// The client avatar's answers: the uses asked, the actions cancelled and
// the choices handed to the tools.
class ToolClients : public gametest::RecordingClientObjects {
public:
    // portSubject has to name the calling avatar by now, since it is dereferenced here.
    void CancelCurrentAction() override {
        GameObject& avatar = *portSubject;
        cancelled.push_back(&avatar);
    }
    // Keeps the object the choice is for beside the number, so a test can tell that the tool was
    // addressed and not the player.
    void SetToolChoice(int32_t choice) override { choices.push_back({portSubject, choice}); }
    std::vector<GameObject*> cancelled;
    std::vector<std::pair<GameObject*, int32_t>> choices;
};

// Gives each test an active player and the records of the two tools, their targets and a gun. A
// test opens a dialog, calls its button handler directly and then reads the recorder to see what
// was asked.
class HUDToolDialogsTest : public HUDFixture {
protected:
    HUDToolDialogsTest() {
        objects.Initialize();
        // "manned_turret" and "jeep" share the type "vehicle", so that type alone doesn't make a
        // turret. The gun has entries for fire modes 0 to 2, since the upgrade test switches it to
        // mode 2.
        objects.AddRecords({gametest::AvatarRecord(),
                            {"rek", {{"type", "rek"}}},
                            {"nano", {{"type", "nano_dispenser"}}},
                            {"terminal", {{"type", "main_terminal"}}},
                            {"manned_turret", {{"type", "vehicle"}}},
                            {"jeep", {{"type", "vehicle"}}},
                            {"turret_gun",
                             {{"type", "weapon"},
                              {"firemode0_ammo_max", "1"},
                              {"firemode1_ammo_max", "1"},
                              {"firemode2_ammo_max", "1"}}},
                            {"clip", {{"type", "ammunition"}}}});
        // In place before MakePlayer, so that requests are recorded from the player's start on.
        game->SetClientObjects(&tools);
        player = MakePlayer(20);
        player->SetActive(true);
    }
    // The derived fixture's members are destroyed before the base fixture. Without giving the game
    // its former client objects back here, it would keep a pointer to a dead recorder for the rest
    // of the teardown.
    ~HUDToolDialogsTest() override { game->SetClientObjects(&clientObjects); }

    // The cast isn't checked at run time: it rests on the upload dialog staying at index 1, as
    // Turret() rests on index 0.
    HUDUploadVirus* Virus() const {
        return static_cast<HUDUploadVirus*>(hud->GetDialogController(1));
    }
    HUDUpgradeTurret* Turret() const {
        return static_cast<HUDUpgradeTurret*>(hud->GetDialogController(0));
    }
    // The player holds a tool of the type, aimed at the target.
    Weapon* Hold(const char* type, GameObject* target) {
        Weapon* tool = gametest::ArmHolder(objects, *player, type, 50);
        player->SetHeldObject(tool);
        EXPECT_EQ(player->GetHeldObject(), tool);
        // OpenToolWindow is given just the tool, so the terminal or turret a dialog shows has to
        // come from this target. Set it before opening.
        player->SetTarget(target, true);
        return tool;
    }
    static UIMessage Escape() {
        UIMessage message;
        message.kind = UIMessage::KeyDown;
        message.key = UIKey::Escape;
        return message;
    }

    ToolClients tools;
    Avatar* player = nullptr;
};

TEST_F(HUDToolDialogsTest, AKitOnAMainTerminalShowsItsVirusAndAChoiceUsesTheKit) {
    GameObject* terminal = objects.Create("terminal", 30);
    ASSERT_NE(terminal, nullptr);
    Weapon* kit = Hold("rek", terminal);
    ASSERT_TRUE(hud->GetGameHudHost().Windows().OpenToolWindow(*kit));
    HUDUploadVirus* dialog = Virus();
    ASSERT_TRUE(dialog->IsOpen());
    EXPECT_EQ(dialog->GetTerminal(), terminal);
    EXPECT_EQ(dialog->GetStateText()->GetLocalText(), u"The terminal runs normally.");

    // The terminal is infected while the dialog shows: its text follows.
    auto radar = std::make_unique<GameObjectState>(HUDUploadVirus::kVirusStateKind, "Hacked");
    // Sub-state 3 is the one the dialog names Radar.
    radar->SetSubState(3);
    // Ownership passes to the terminal's states and leaves radar null, so the removal below goes
    // by kind. The dialog's text changes within the call, without being reopened.
    ASSERT_NE(terminal->GetStates().AddState(std::move(radar)), nullptr);
    EXPECT_EQ(dialog->GetStateText()->GetLocalText(), u"The terminal is infected: Radar");
    terminal->GetStates().RemoveState(HUDUploadVirus::kVirusStateKind);
    EXPECT_EQ(dialog->GetStateText()->GetLocalText(), u"The terminal runs normally.");

    dialog->OnButtonPressed(dialog->GetVirusButton(1));
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(dialog->GetChosenVirus(), 1);
    // The tool keeps the choice before its use is asked.
    ASSERT_EQ(tools.choices.size(), 1u);
    // The cast makes this a pair of GameObject* and int, the element type of choices.
    EXPECT_EQ(tools.choices[0], std::make_pair(static_cast<GameObject*>(kit), 1));
    ASSERT_EQ(tools.uses.size(), 1u);
    EXPECT_EQ(tools.uses[0].target, terminal);
    EXPECT_EQ(tools.uses[0].item, kit);
    EXPECT_TRUE(tools.uses[0].flag);
    // Closing after a choice must not ask for a cancel as well.
    EXPECT_TRUE(tools.cancelled.empty());
}

TEST_F(HUDToolDialogsTest, ClosingWithoutAChoiceCancelsThePlayersAction) {
    GameObject* terminal = objects.Create("terminal", 30);
    const struct {
        const char* how;
        bool holdsTool;
    } cases[] = {{"escape", true}, {"cancel", true}, {"virus without a tool", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Each round must cancel exactly once, so this list starts empty each time. The uses and
        // choices aren't cleared: they have to stay empty over all three rounds.
        tools.cancelled.clear();
        player->SetTarget(terminal, true);
        if (c.holdsTool) {
            Virus()->Show(terminal);
        } else {
            player->SetHeldObject(nullptr);
            Virus()->Show(terminal);
        }
        ASSERT_TRUE(Virus()->IsOpen());
        // As a std::string, == compares the letters and not two pointers.
        const std::string how = c.how;
        if (how == "escape") {
            // Consumed: false.
            EXPECT_FALSE(Virus()->OnMessage(Virus()->GetDialog(), Escape()));
        } else if (how == "cancel") {
            Virus()->OnButtonPressed(Virus()->GetCancelButton());
        } else {
            // Nothing is held here, so there is no tool to hand the choice to and the press ends
            // like a cancel.
            Virus()->OnButtonPressed(Virus()->GetVirusButton(0));
        }
        EXPECT_FALSE(Virus()->IsOpen());
        EXPECT_EQ(tools.cancelled, std::vector<GameObject*>{player});
        EXPECT_TRUE(tools.uses.empty());
        EXPECT_TRUE(tools.choices.empty());
    }
}

TEST_F(HUDToolDialogsTest, TheTurretsPresentUpgradeIsDisabledAndOnlyAFieldTurretIsKept) {
    auto* turret = static_cast<::Vehicle*>(objects.Create("manned_turret", 31));
    ASSERT_NE(turret, nullptr);
    // The dialog keeps a target of this kind as its turret. A record that made another kind would
    // stop the test here and not in the dialog checks.
    ASSERT_EQ(turret->GetVehicleType(), HUDUpgradeTurret::kFieldTurretKind);
    Weapon* gun = gametest::ArmHolder(objects, *turret, "turret_gun", 32);
    // The dialog reads the present upgrade from the turret's gun: mode 2 belongs to the AA button,
    // which is therefore disabled, while the AV button can still be chosen.
    gun->SetFireMode(2);
    ASSERT_EQ(gun->GetFireMode(), 2u);
    Weapon* nano = Hold("nano", turret);
    ASSERT_TRUE(hud->GetGameHudHost().Windows().OpenToolWindow(*nano));
    HUDUpgradeTurret* dialog = Turret();
    ASSERT_TRUE(dialog->IsOpen());
    EXPECT_EQ(dialog->GetTurret(), turret);
    EXPECT_TRUE(dialog->GetAVButton()->IsEnabled());
    EXPECT_FALSE(dialog->GetAAButton()->IsEnabled());
    dialog->OnButtonPressed(dialog->GetAVButton());
    EXPECT_EQ(dialog->GetChosenUpgrade(), HUDUpgradeTurret::kAntiVehicle);
    ASSERT_EQ(tools.choices.size(), 1u);
    // The enumerator is cast to int32_t to match the type of the recorded choice.
    EXPECT_EQ(tools.choices[0],
              std::make_pair(static_cast<GameObject*>(nano),
                             static_cast<int32_t>(HUDUpgradeTurret::kAntiVehicle)));
    ASSERT_EQ(tools.uses.size(), 1u);
    EXPECT_EQ(tools.uses[0].target, turret);
    EXPECT_TRUE(tools.cancelled.empty());

    // Another vehicle is no turret: a choice only closes (and cancels).
    GameObject* jeep = objects.Create("jeep", 33);
    dialog->Show(jeep);
    EXPECT_EQ(dialog->GetTurret(), nullptr);
    // With no turret kept, the press hands nothing on. The one use and one choice counted below
    // are still those of the nano dispenser above; the cancel is new.
    dialog->OnButtonPressed(dialog->GetAAButton());
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(tools.uses.size(), 1u);
    EXPECT_EQ(tools.choices.size(), 1u);
    EXPECT_EQ(tools.cancelled, std::vector<GameObject*>{player});
}

TEST_F(HUDToolDialogsTest, TheUpgradeDialogClosesWhenThePlayerIsHurtBelowThreeQuarters) {
    auto* turret = objects.Create("manned_turret", 31);
    // Shown directly, so neither a held tool nor a target is needed.
    Turret()->Show(turret);
    // For a maximum of 100 the limit is 75: 80 keeps the dialog open and 70 closes it.
    player->SetHealth(80.0f);
    EXPECT_TRUE(Turret()->IsOpen());
    // The health notice closes the dialog inside SetHealth; no frame step is needed.
    player->SetHealth(70.0f);
    EXPECT_FALSE(Turret()->IsOpen());
    // Closing let the avatar go: a later change reaches nothing.
    EXPECT_EQ(Subscriptions(*Turret(), player, GameObject_HealthChanged), 0);
    EXPECT_EQ(Subscriptions(*Turret(), player, GameObject_ChildAdded), 0);
}

}  // namespace
}  // namespace hudtest
