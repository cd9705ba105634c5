// The warp queue dialog on the sample markup: entering and the status, the
// cancel button for drivers and passengers, leaving by itself when the
// avatar or its vehicle changes, and the game session's rows that open and
// close it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/windows/WarpQueueDialog.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

// Runs the dialog inside a real HUD while a recording chat manager stands in for the chat, so
// every text the dialog announces can be read back from chat.systemLines.
class WarpQueueDialogTest : public HUDFixture {
protected:
    WarpQueueDialogTest() {
        objects.Initialize();
        // The second mount point gives the jeep a seat 1 for the passenger case; seat 0 is the
        // driver's.
        objects.AddRecords({gametest::AvatarRecord(),
                            gametest::DrivenJeepRecord({{"mountpoint2_name", "gunner"}}),
                            {"carrier", {{"type", "vehicle"}, {"mountpoint1_name", "bay"}}}});
        hud->SetChatManager(&chat);
        // The kit wires the hub to a recording HUD host. Pointing it at this HUD instead lets a
        // warpgate response given to the session's receiver reach the dialog under test.
        game->SetHud(hud->GetGameHud());
    }
    WarpQueueDialog* Dialog() const {
        return hud->GetWindowAs<WarpQueueDialog>(HUDRole::kWarpQueue);
    }
    // The guid is fixed at 20, so a test that loops has to reset the object manager before it
    // calls this again.
    Avatar* Player() {
        Avatar* avatar = MakePlayer(20);
        avatar->SetActive(true);
        return avatar;
    }
    ::Vehicle* Jeep(uint16_t guid = 30) {
        // The cast is unchecked and relies on the "jeep" record describing a vehicle.
        auto* jeep = static_cast<::Vehicle*>(objects.Create("jeep", guid));
        EXPECT_NE(jeep, nullptr);
        return jeep;
    }
    // The texts the dialog announced (each echoed to the chat).
    std::vector<std::u16string> Announced() const { return chat.systemLines; }
    // Expected texts are looked up by key, so the tests follow the sample string table instead of
    // repeating its wording.
    static std::u16string Text(const char* key) {
        return StringTable::GetInstance().GetString(key);
    }
    // Place first, then length: this reads as "Position 3 of 10". The response message's
    // SetQueueValues takes the two the other way round.
    void Enter() { hud->ShowWarpQueue(u"@Ithran_Cryo", 3, 10); }

    RecordingChatManager chat;
};

// Being queued already decides what a further ShowWarpQueue does: the first call sets the zone,
// shows the dialog and announces the entry, later ones only rewrite the status line.
TEST_F(WarpQueueDialogTest, EnteringShowsTheZoneAndPlaceAndASecondEntryOnlyMovesThePlace) {
    Player();
    Enter();
    WarpQueueDialog* dialog = Dialog();
    ASSERT_NE(dialog->GetZoneText(), nullptr);
    EXPECT_TRUE(dialog->IsQueued());
    EXPECT_TRUE(dialog->IsWidgetVisible());
    EXPECT_EQ(dialog->GetZoneText()->GetLocalText(), u"Ithran Cryo Facility");
    EXPECT_EQ(dialog->GetStatusText()->GetLocalText(), u"Position 3 of 10");
    EXPECT_EQ(Announced(), std::vector<std::u16string>{Text("@WarpQueueEntered")});

    // "@Other" must be ignored here, and the number of announcements stays at one.
    hud->ShowWarpQueue(u"@Other", 2, 9);
    EXPECT_EQ(dialog->GetZoneText()->GetLocalText(), u"Ithran Cryo Facility");
    EXPECT_EQ(dialog->GetStatusText()->GetLocalText(), u"Position 2 of 9");
    EXPECT_EQ(Announced().size(), 1u);
}

// Drives the dialog through the session's message receiver instead of calling the HUD directly,
// and checks the host's open state together with the widget, since the two have to agree.
TEST_F(WarpQueueDialogTest, TheHubsQueueResponseOpensTheDialogAndItsCloseShutsIt) {
    Player();
    HUDGameHudHost& host = hud->GetGameHudHost();
    EXPECT_FALSE(host.Map().IsWarpQueueOpen());
    WarpgateResponse status;
    status.SetResponse(4, 0, 4, 0);
    // Length first, then place: 12 and 5 must arrive as position 5 of 12. The values differ so
    // that a swap would show.
    status.SetQueueValues(12, 5);
    game->Receiver().OnWarpgateResponse(status);
    EXPECT_TRUE(host.Map().IsWarpQueueOpen());
    EXPECT_EQ(Dialog()->GetPosition(), 5);
    EXPECT_EQ(Dialog()->GetQueueLength(), 12);
    EXPECT_TRUE(Dialog()->IsWidgetVisible());

    // The closing response carries no queue values; its first response value, 3 instead of 4, is
    // what shuts the dialog.
    WarpgateResponse closed;
    closed.SetResponse(3, 0, 4, 0);
    game->Receiver().OnWarpgateResponse(closed);
    EXPECT_FALSE(host.Map().IsWarpQueueOpen());
    EXPECT_FALSE(Dialog()->IsWidgetVisible());
}

TEST_F(WarpQueueDialogTest, OnlyTheDriverMayCancelForHisVehicle) {
    const struct {
        const char* who;
        // 99 is no seat but the mark for "on foot", tested below before the avatar is mounted.
        uint32_t seat;
        bool enabled;
    } cases[] = {{"on foot", 99, true}, {"driver", 0, true}, {"passenger", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        Avatar* avatar = Player();
        ::Vehicle* jeep = Jeep();
        if (c.seat != 99) {
            jeep->AddChild(avatar, c.seat);
            ASSERT_EQ(avatar->GetParent(), jeep);
        }
        // The avatar is seated before entering, because the button's state is checked right after
        // the entry.
        Enter();
        EXPECT_EQ(Dialog()->GetCancelButton()->IsEnabled(), c.enabled);
        // Leaving the queue first makes the next round's Enter a fresh entry and not a mere change
        // of place. The reset then frees guids 20 and 30 for the next avatar and jeep.
        hud->HideWarpQueue();
        objects.Reset();
        objects.ProcessFrame();
    }
}

// Calls the button handler directly and follows all its effects: exactly one generic action sent
// to the host, the queue left, the dialog hidden and the cancellation announced.
TEST_F(WarpQueueDialogTest, CancelLeavesTheQueueWithTheGenericAction) {
    Player();
    Enter();
    Dialog()->OnButtonPressed(Dialog()->GetCancelButton());
    EXPECT_EQ(host.Count(GenericActionMessage::kOpcode), 1);
    EXPECT_FALSE(Dialog()->IsQueued());
    EXPECT_FALSE(Dialog()->IsWidgetVisible());
    EXPECT_EQ(Announced().back(), Text("@WarpQueueCanceled"));
    // Leaving drops every watch: a later death says nothing.
    const size_t said = Announced().size();
    Notify(game->GetPlayerAvatar(), GameObject_Destroyed);
    EXPECT_EQ(Announced().size(), said);
}

// Each round seats a new avatar as driver, enters the queue and triggers one event. Whatever the
// event, the queue must be left; only the last announced text differs.
TEST_F(WarpQueueDialogTest, WhatHappensToTheAvatarOrItsVehicleLeavesTheQueueWithItsReason) {
    for (const char* reason : {"death", "left", "deployed", "imprint"}) {
        SCOPED_TRACE(reason);
        Avatar* avatar = Player();
        ::Vehicle* jeep = Jeep();
        jeep->AddChild(avatar, 0);
        Enter();
        // A std::string is needed for the comparisons below: == on two const char pointers would
        // compare addresses, not text.
        const std::string what = reason;
        std::u16string expected;
        if (what == "death") {
            Notify(avatar, GameObject_Destroyed);
            expected = Text("@WarpQueueCanceled_Death");
        } else if (what == "left") {
            // No notice is sent by hand here: taking the avatar out of the vehicle makes the
            // object model report it.
            jeep->RemoveChild(avatar);
            expected = Text("@WarpQueueCanceled_LeftVehicle");
        } else if (what == "deployed") {
            Notify(jeep, Vehicle_DeployStateChanged);
            expected = Text("@WarpQueueCanceled_VehicleDeployed");
        } else {
            Notify(avatar, Avatar_ImprintingChanged);
            // Imprinting ends the queue silently, so the newest line is still the one announced on
            // entering.
            expected = Text("@WarpQueueEntered");
        }
        EXPECT_FALSE(Dialog()->IsQueued());
        EXPECT_EQ(Announced().back(), expected);
        // Without this, a text left from an earlier round could satisfy the next round's check.
        chat.systemLines.clear();
        objects.Reset();
        objects.ProcessFrame();
    }
}

// The same kind of notice has three outcomes, depending on its subject and its state value: a
// warning while the queue goes on, a silent exit, and an exit with its own text.
TEST_F(WarpQueueDialogTest, ACarriedBallOnTheVehicleWarnsAndOnTheAvatarCancels) {
    Avatar* avatar = Player();
    ::Vehicle* jeep = Jeep();
    jeep->AddChild(avatar, 0);
    Enter();
    GameObjectBallCarrierStateMessage onVehicle(jeep, 1u);
    // Sent through the manager directly, since the kit's Notify builds a plain message that has no
    // room for the carrier state.
    objects.NotifyObjectObservers(&onVehicle);
    EXPECT_TRUE(Dialog()->IsQueued());
    EXPECT_EQ(Announced().back(), Text("@WarpQueueWarning_LLUVehicle"));

    GameObjectBallCarrierStateMessage module(avatar, 3u);
    objects.NotifyObjectObservers(&module);
    EXPECT_FALSE(Dialog()->IsQueued());
    // State 3 on the avatar leaves the queue without a text of its own, so the vehicle's warning
    // is still the last line.
    EXPECT_EQ(Announced().back(), Text("@WarpQueueWarning_LLUVehicle"));

    // The previous notice ended the queue, so the dialog has to enter again before it can react to
    // another one.
    Enter();
    GameObjectBallCarrierStateMessage onAvatar(avatar, 1u);
    objects.NotifyObjectObservers(&onAvatar);
    EXPECT_FALSE(Dialog()->IsQueued());
    EXPECT_EQ(Announced().back(), Text("@WarpQueueCanceled_LLU"));
}

// The queued mark and the visible window are separate states: without a player avatar the first is
// set, while nothing is shown or announced. Hiding must still clear the mark.
TEST_F(WarpQueueDialogTest, WithoutAnAvatarTheQueueIsMarkedButNothingShows) {
    Enter();
    EXPECT_TRUE(Dialog()->IsQueued());
    EXPECT_TRUE(hud->GetGameHudHost().Map().IsWarpQueueOpen());
    EXPECT_FALSE(Dialog()->IsWidgetVisible());
    EXPECT_TRUE(Announced().empty());
    hud->HideWarpQueue();
    EXPECT_FALSE(Dialog()->IsQueued());
}

}  // namespace
}  // namespace hudtest
