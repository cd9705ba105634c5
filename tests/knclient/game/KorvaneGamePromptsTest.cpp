// The use-hint code of a frame and the prompt each code shows.
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/links/GameSquadHost.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

using gametest::GameFixture;

namespace {

// Answers the questions the hint code asks about a target with values that each test sets, the
// same for every object asked about.
class PromptObjects : public gametest::RecordingClientObjects {
public:
    int32_t GetUseHint(GameObject&) override { return targetHint; }
    int32_t GetDeconstructRefusal() override { return refusal; }
    bool RefusesEquipmentAccess(GameObject&) override { return refusesAccess; }
    int32_t targetHint = 0;
    int32_t refusal = 0;
    bool refusesAccess = false;
};

class KorvaneGamePromptsTest : public GameFixture {
protected:
    // The dispenser lists zeta before beta on purpose, so that a prompt naming beta proves the
    // items are taken in name order and not in the order of the record.
    KorvaneGamePromptsTest() {
        game->SetClientObjects(&promptObjects);
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            gametest::JeepRecord(),
            {"t_capture", {{"type", "capture_terminal"}}},
            {"t_dispenser",
             {{"type", "dispenser"},
              {"forsale_zeta", "ordertype_b"},
              {"forsale_beta", "ordertype_b"}}},
        });
    }
    // The guid is fixed at 60, so a test can call this once and must give its other objects
    // different guids.
    Avatar* MakePlayer() {
        auto* avatar = static_cast<Avatar*>(objects.Create("avatar", 60));
        avatar->SetActive(true);
        game->SetPlayerObject(avatar, 0, 0);
        return avatar;
    }
    // Runs the two halves of a frame in their order: the update settles which code applies, then
    // the show turns that code into prompts. Clearing first means the result holds this call's
    // prompts alone.
    std::vector<std::string> Show() {
        hud.prompts.clear();
        game->UseHints().UpdateUseHint();
        game->UseHints().ShowUseHint();
        return hud.prompts;
    }
    PromptObjects promptObjects;
};

TEST_F(KorvaneGamePromptsTest, TheStrikeCountdownShowsWholeSecondsLeftRoundedUp) {
    // No player object at all: the countdown still wins.
    game->UseHints().StartStrikeCountdown(clock.Now() + 2001);
    EXPECT_EQ(Show(), std::vector<std::string>{"3|@UplinkOrbitalStrikeCountdown|3"});
    EXPECT_EQ(game->GetUseMode(), 97);
    // Milliseconds are rounded up to seconds: 2001 left reads 3, 1000 left reads 1, and after the
    // next step 1 left still reads 1. Reaching 0 shows nothing.
    clock.Advance(1001);
    EXPECT_EQ(Show(), std::vector<std::string>{"3|@UplinkOrbitalStrikeCountdown|1"});
    clock.Advance(999);
    EXPECT_EQ(Show(), std::vector<std::string>{"3|@UplinkOrbitalStrikeCountdown|1"});
    // Its time reached: nothing shown and the countdown ends.
    clock.Advance(1);
    EXPECT_TRUE(Show().empty());
    // The state bit falls in the very call that finds the time reached. The next call then finds
    // no countdown and no target, and the use mode returns to 0.
    EXPECT_FALSE(game->TestStateBit(KorvaneGameUseHints::kBitStrikeCountdown));
    EXPECT_EQ(Show(), std::vector<std::string>{});
    EXPECT_EQ(game->GetUseMode(), 0);
}

TEST_F(KorvaneGamePromptsTest, TheCountdownOverridesEveryOtherCode) {
    MakePlayer();
    game->SetInspectedObject(objects.Create("crate", 61));
    promptObjects.targetHint = 23;
    EXPECT_EQ(Show(), std::vector<std::string>{"0|@LockerInfo"});
    game->UseHints().StartStrikeCountdown(clock.Now() + 5000);
    // The target still offers code 23 here, yet the update alone already settles on 97, before
    // anything is shown.
    game->UseHints().UpdateUseHint();
    EXPECT_EQ(game->GetUseMode(), 97);
}

TEST_F(KorvaneGamePromptsTest, CodesShowTheirRowsAndUnknownOnesOnlyTheDefault) {
    // Each code is set by hand, with the prompts it should give; an empty list means that the code
    // stays silent for an ordinary player.
    struct Case {
        int32_t code;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {2, {"0|@VehiclePurchaseTerminalUseInfo"}},
        {34, {"1|@VMNoPickupHaveCaptureFlag"}},
        {40, {"4|@Monolith_SpawnUnit"}},
        {116, {"3|@ReceptacleBuildingHacked"}},
        {14, {}},
        {81, {}},
        // No row: only the default row, which says nothing to a player who
        // is not spectating.
        {48, {}},
    };
    MakePlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Nothing is inspected, so the update inside Show leaves this code standing. The use mode
        // is compared afterwards to prove it.
        game->UseHints().SetUseHintCode(c.code);
        EXPECT_EQ(Show(), c.shown);
        EXPECT_EQ(game->GetUseMode(), c.code);
    }
    Avatar* avatar = game->PlayerAvatar();
    avatar->SetSpectator(true);
    ASSERT_TRUE(avatar->TestAvatarFlag(Avatar::kSpectator));
    // Code 48 was silent in the loop above; with the spectator flag set, the default row it falls
    // back on now speaks.
    game->UseHints().SetUseHintCode(48);
    EXPECT_EQ(Show(), std::vector<std::string>{"2|@SpectatorHUDMessage"});
}

// The squad handler as far as the prompts read it: the order last given.
class PromptOrders : public GameSquadHost {
public:
    uint32_t GetCurrentOrder() override { return order; }
    uint32_t order = 0;
};

TEST_F(KorvaneGamePromptsTest, WhileAnOrderIsBlockedTheDefaultRowSaysWhyInsteadOfTheReminder) {
    PromptOrders orders;
    game->SetSquadHandler(&orders);
    Avatar* avatar = MakePlayer();
    avatar->SetSpectator(true);
    // Imprinting is the condition that holds the order up in these cases. The state bit alone is
    // not enough, as the step that clears the flag shows.
    avatar->AssignAvatarFlag(Avatar::kImprinting, true);
    game->SetStateBit(GameSquadHost::kOrderBlockedStateBit, true);
    struct Case {
        uint32_t order;
        std::vector<std::string> shown;
    };
    // Orders 2 and 6 share one text and 3 and 7 the other, so the text follows the kind of order
    // and not its exact number.
    const Case cases[] = {
        {2, {"2|@SquadOrder_RematrixBlocked_Generic"}},
        {6, {"2|@SquadOrder_RematrixBlocked_Generic"}},
        {3, {"2|@SquadOrder_RecallBlocked_Generic"}},
        {7, {"2|@SquadOrder_RecallBlocked_Generic"}},
        // An order the window does not know blocks nothing it can name, and
        // the spectator's reminder stays away while the bit is set.
        {4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        orders.order = c.order;
        EXPECT_EQ(Show(), c.shown);
    }
    // Free to follow: nothing to say.
    avatar->AssignAvatarFlag(Avatar::kImprinting, false);
    // Order 3 gave the recall text while imprinting. With that flag off and the state bit still
    // on, neither that text nor the spectator's reminder appears.
    orders.order = 3;
    EXPECT_TRUE(Show().empty());
    // The window let go of the bit: the reminder again.
    game->SetStateBit(GameSquadHost::kOrderBlockedStateBit, false);
    EXPECT_EQ(Show(), std::vector<std::string>{"2|@SpectatorHUDMessage"});
    // The handler is a local of the test, so the game must drop its pointer before the test ends.
    game->SetSquadHandler(nullptr);
}

TEST_F(KorvaneGamePromptsTest, DeconstructionRefusalsComeBeforeTheTargetsHint) {
    MakePlayer();
    game->SetInspectedObject(objects.Create("crate", 62));
    promptObjects.targetHint = 23;
    // This bit is what makes the update ask for a refusal at all. While it is set, the crate's
    // code 23 does not get through.
    game->SetNearbyState(KorvaneGame::kNearbyDeconstruct);
    struct Case {
        int32_t refusal;
        int32_t code;
    };
    // With no refusal the code is 50. The codes do not rise with the refusal: 2 gives 90 and 3
    // gives 89. A 7, outside the run from 0 to 3, gives 91.
    for (const Case& c : {Case{0, 50}, Case{1, 88}, Case{2, 90}, Case{3, 89}, Case{7, 91}}) {
        promptObjects.refusal = c.refusal;
        game->UseHints().UpdateUseHint();
        EXPECT_EQ(game->GetUseMode(), c.code) << c.refusal;
    }
    game->SetNearbyState(0);
    game->UseHints().UpdateUseHint();
    EXPECT_EQ(game->GetUseMode(), 23);
    // A vehicle under the crosshair has no hint of its own here.
    game->SetInspectedObject(objects.Create("jeep", 63));
    // The recorder would still answer 23 for this target, so a mode of 0 shows that the answer is
    // not used for a vehicle.
    game->UseHints().UpdateUseHint();
    EXPECT_EQ(game->GetUseMode(), 0);
}

TEST_F(KorvaneGamePromptsTest, ADeploymentPromptNamesTheHintedVehicle) {
    MakePlayer();
    GameObject* jeep = objects.Create("jeep", 64);
    // The vehicle is handed over as the hint's subject and is not inspected; its name becomes the
    // last part of the prompt.
    game->SetUseHintVehicle(jeep);
    game->UseHints().SetUseHintCode(58);
    EXPECT_EQ(Show(), std::vector<std::string>{"3|@DeployVehicleToUseEquipment|jeep"});
}

TEST_F(KorvaneGamePromptsTest, TheSoldierAndVehiclePromptsSpeakOfTheirSubject) {
    Avatar* player = MakePlayer();
    player->SetEmpire(1);
    GameObject* soldier = objects.Create("avatar", 65);
    game->SetInspectedObject(soldier);
    auto* jeep = static_cast<Vehicle*>(objects.Create("jeep", 66));
    game->SetUseHintVehicle(jeep);
    ASSERT_NE(jeep->GetVehicleProperties(), nullptr);
    // This number is what the rank prompt for code 60 quotes, as ^4~ in the text.
    jeep->GetVehicleProperties()->minBattleRank = 4;
    struct Case {
        int32_t code;
        int32_t empire;      // of the targeted soldier
        bool fallen;         // he is dead
        bool refusesAccess;  // the jeep's access settings keep the player out
        std::vector<std::string> shown;
    };
    // The player is of empire 1. Under code 53 a fallen soldier offers loot, a living one of the
    // same empire offers interaction, and a living one of empire 2 offers nothing. Under 56 the
    // text depends on the jeep's access and not on the soldier.
    const Case cases[] = {
        {53, 1, true, false, {"3|@LootInfo"}},
        {53, 1, false, false, {"3|@AvatarInteraction"}},
        {53, 2, false, false, {}},
        {54, 1, true, false, {"3|@LootUnavailable"}},
        {56, 1, false, false, {"3|@UseTrunk|jeep"}},
        {56, 1, false, true, {"3|@NoTrunk_Permission"}},
        {60, 1, false, false, {"1|@MinBattleRankRequiredToMount^4~"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        soldier->SetEmpire(c.empire);
        soldier->AssignFlag(GameObject::kFlagDestroyed, c.fallen);
        promptObjects.refusesAccess = c.refusesAccess;
        promptObjects.targetHint = c.code;
        EXPECT_EQ(Show(), c.shown);
        EXPECT_EQ(game->GetUseMode(), c.code);
    }
}

TEST_F(KorvaneGamePromptsTest, ACaptureTerminalTellsItsTimeLeftAndAReceptacleItsModule) {
    MakePlayer();
    auto* terminal = static_cast<CaptureTerminal*>(objects.Create("t_capture", 67));
    ASSERT_NE(terminal, nullptr);
    // The 2 and the 5000 given here come back as the last two parts of the prompt for code 82.
    terminal->SetCapturingEmpire(2, 5000, 0, false);
    game->SetInspectedObject(terminal);
    promptObjects.targetHint = 82;
    EXPECT_EQ(Show(), std::vector<std::string>{"3|@CaptureTerminalTimeRemaining|2|5000"});
    // The same terminal stays inspected, so the change of text comes from the code alone.
    promptObjects.targetHint = 98;
    EXPECT_EQ(Show(), std::vector<std::string>{"3|@ReceptacleInfo"});
    // A dispenser names the first item of its list in name order.
    game->SetInspectedObject(objects.Create("t_dispenser", 68));
    promptObjects.targetHint = 26;
    EXPECT_EQ(Show(), std::vector<std::string>{"0|@DispenserTerminalUseInfo|beta"});
}

}  // namespace
