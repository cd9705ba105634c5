// The implant reports of the server and the switch-off requests.
#include <string>
#include <vector>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/UseItemMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Implants.h"

using gametest::GameFixture;

namespace {

// Feeds implant messages to the game's receiver and requests switch-offs through ImplantControl,
// then reads the outcome from the player's avatar. Activate prepares running implants directly on
// the avatar, while Report takes the message path. The avatar has three slots, and an empty one
// reads as type -1.
class KorvaneGameImplantsTest : public GameFixture {
protected:
    // The tests name these records by type number: 0 is the automatic regeneration, 1 the
    // targeting implant allowed with weapons, 2 the audio amplifier, which is neither.
    KorvaneGameImplantsTest() {
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"advanced_regen",
             {{"type", "implant"}, {"automatic", "true"}, {"weapon_OK", "false"}}},
            {"targeting", {{"type", "implant"}, {"weapon_OK", "true"}}},
            {"audio_amplifier", {{"type", "implant"}, {"weapon_OK", "false"}}},
        });
        player = static_cast<Avatar*>(objects.Create("avatar", 50));
        EXPECT_NE(player, nullptr);
        game->SetPlayerObject(player, 0, 0);
        EXPECT_TRUE(player->SetMaxImplants(3));
    }
    // The steps build on one another: the slot needs a type, then must be enabled, then activation
    // is begun and finished at once without waiting.
    void Activate(uint32_t slot, int32_t type) {
        ASSERT_TRUE(player->SetImplant(slot, type));
        ASSERT_TRUE(player->SetImplantEnabled(slot, true));
        player->GetImplants()->BeginActivation(slot);
        ASSERT_TRUE(player->GetImplants()->FinishActivation(slot));
    }
    // Addressed to guid 50, the player's own avatar.
    void Report(uint32_t action, uint32_t slot, uint32_t value) {
        game->Receiver().OnReceive(AvatarImplantMessage(50, action, slot, value));
    }

    Avatar* player = nullptr;
};

// With types 0 and 1 running, the general request finds nothing it may stop and returns false. The
// weapon implant can still be stopped by name of its slot; adding type 2 gives the general request
// something to do.
TEST_F(KorvaneGameImplantsTest, SwitchAllOffLeavesAlwaysOnAndWeaponImplantsRunning) {
    Activate(0, 0);
    Activate(1, 1);
    EXPECT_FALSE(game->ImplantControl().DeactivateAllImplants());
    EXPECT_FALSE(game->ImplantControl().DeactivateImplant(0));
    EXPECT_TRUE(game->ImplantControl().DeactivateImplant(1));
    Activate(2, 2);
    EXPECT_TRUE(game->ImplantControl().DeactivateAllImplants());
    // On probation nothing may be switched off.
    player->SetImplantProbation(true);
    EXPECT_FALSE(game->ImplantControl().DeactivateAllImplants());
    EXPECT_FALSE(game->ImplantControl().DeactivateImplant(2));
}

TEST_F(KorvaneGameImplantsTest, OutOfRangeSlotsAndValuesAreDropped) {
    // With three slots, 0 to 2 are valid, so 3 is the first one refused. Both bad slots are
    // logged.
    Report(0, 3, 1);
    Report(2, 40, 1);
    EXPECT_EQ(logs.log->CountContaining("implant slot"), 2);
    // The slot is valid but 10 is no implant type, so the slot stays empty at -1; type 2 is then
    // accepted there.
    Report(0, 0, 10);
    EXPECT_EQ(player->GetImplants()->GetImplantType(0), -1);
    Report(0, 0, 2);
    EXPECT_EQ(player->GetImplants()->GetImplantType(0), 2);
    EXPECT_FALSE(game->ImplantControl().DeactivateImplant(7));
    EXPECT_FALSE(game->ImplantControl().ActivateImplant(3));
}

// The action numbers seen here are 0 install, 1 clear, 2 enable, 3 activate, 4 slot count and 5
// probation. Installing must come before enabling, and enabling before activation.
TEST_F(KorvaneGameImplantsTest, ReportsInstallEnableActivateAndClear) {
    Report(0, 1, 2);
    Report(2, 1, 1);
    EXPECT_TRUE(player->GetImplants()->IsSlotInitialized(1));
    // The same enabled state again changes nothing.
    Report(2, 1, 1);
    EXPECT_TRUE(player->GetImplants()->IsSlotInitialized(1));
    Report(3, 1, 1);
    EXPECT_NE(player->GetImplants()->GetState(1), Implants::kStateReady);
    Report(1, 1, 0);
    EXPECT_EQ(player->GetImplants()->GetImplantType(1), -1);
    Report(5, 0, 1);
    EXPECT_TRUE(player->TestAvatarFlag(Avatar::kImplantProbation));
    Report(4, 0, 1);
    EXPECT_EQ(player->GetMaxImplants(), 1u);
}

}  // namespace
