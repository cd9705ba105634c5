// The player's watchers of weapons, vehicles and carried balls, on real
// objects of the test object manager.
#include <gtest/gtest.h>

#include "MissionTestSupport.h"
#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionVehicleTriggers.h"
#include "knclient/missions/MissionWatchers.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {

class MissionWatcherTest : public missiontest::MissionFixture {
protected:
    MissionWatcherTest() {
        objects.AddRecords({gametest::DrivenJeepRecord({{"mountpoint2_name", "gunner"}}),
                            {"buggy", {{"type", "vehicle"}}},
                            {"llu", {{"type", "ball"}, {"ball_type", "capture_flag"}}}});
    }
    // A running mission whose start step holds the one trigger line.
    Avatar* Watch(const std::string& trigger) {
        Avatar* player = Player();
        Write("watch",
              "mission_step start\nmission_trigger " + trigger + "\nmission_action chat @fired\n");
        EXPECT_EQ(Start("watch"), Mission::kStarted);
        return player;
    }
    int Fired() const { return log.Count("Triggering <"); }
};

TEST_F(MissionWatcherTest, AStopCountsOnlyAfterTheDrivenVehicleWentFasterThanOne) {
    Avatar* player = Watch("vehicle_stop");
    GameObject* jeep = objects.Create("jeep", 20);
    ASSERT_NE(jeep, nullptr);
    jeep->AddChild(player, 0);
    Frame();  // switched on at rest
    const float speeds[] = {0.5f, 0.9f, 1.0f, 0.5f, 1.5f, 1.0f, 0.99f, 0.5f, 2.0f, 0.0f};
    const int fired[] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 2};
    for (size_t i = 0; i < std::size(speeds); ++i) {
        jeep->SetVelocity(Vector3d(speeds[i], 0.0f, 0.0f));
        EXPECT_EQ(Fired(), fired[i]) << "speed " << speeds[i];
    }
    // A passenger's vehicle is not watched.
    jeep->RemoveChild(player);
    jeep->AddChild(player, 1);
    jeep->SetVelocity(Vector3d(5.0f, 0.0f, 0.0f));
    jeep->SetVelocity(Vector3d(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Fired(), 2);
}

// The followed vehicle going away is dropped, not kept as a dangling
// pointer.
TEST_F(MissionWatcherTest, ADeletedVehicleIsNoLongerFollowed) {
    Avatar* player = Watch("vehicle_stop");
    GameObject* jeep = objects.Create("jeep", 20);
    ASSERT_NE(jeep, nullptr);
    jeep->AddChild(player, 0);
    Frame();
    Mission* mission = GetActiveMission();
    auto* trigger = static_cast<MissionTriggerVehicleStop*>(
        mission->GetCurrentStep()->mTriggers.begin()->first);
    EXPECT_EQ(trigger->mVehicle, jeep);
    objects.DestroyGameObject(jeep, false);
    objects.ProcessFrame();
    EXPECT_EQ(trigger->mVehicle, nullptr);
}

TEST_F(MissionWatcherTest, AMountWithAClassAndNoPointsFiresForAnySeat) {
    Avatar* player = Watch("vehicle_mount jeep");
    Frame();
    GameObject* jeep = objects.Create("jeep", 20);
    GameObject* buggy = objects.Create("buggy", 21);
    ASSERT_NE(buggy, nullptr);
    buggy->AddChild(player, 0);
    EXPECT_EQ(Fired(), 0);
    buggy->RemoveChild(player);
    jeep->AddChild(player, 1);
    EXPECT_EQ(Fired(), 1);
    jeep->RemoveChild(player);
    jeep->AddChild(player, 0);
    EXPECT_EQ(Fired(), 2);
}

TEST_F(MissionWatcherTest, ADropFiresWithoutAPickupBefore) {
    Avatar* player = Watch("ball_drop");
    GameObject* ball = objects.Create("llu", 30);
    ASSERT_NE(ball, nullptr);
    // Already carried when the step starts: a drop trigger waits.
    player->AddChild(ball, 0);
    Frame();
    EXPECT_EQ(Fired(), 0);
    player->RemoveChild(ball);
    EXPECT_EQ(Fired(), 1);
}

TEST_F(MissionWatcherTest, AFireModeTriggerSwitchedOnEmptyHandedWatchesNothing) {
    Avatar* player = Watch("weapon_fire_mode 0");
    Frame();
    Mission* mission = GetActiveMission();
    ASSERT_NE(mission, nullptr);
    const auto& triggers = mission->GetCurrentStep()->mTriggers;
    ASSERT_EQ(triggers.size(), 1u);
    MissionTrigger* trigger = triggers.begin()->first;
    EXPECT_TRUE(trigger->IsActive());
    EXPECT_EQ(static_cast<MissionTriggerPlayerObserver*>(trigger)->GetWatchedAvatar(), nullptr);
    // Drawing a weapon in mode 0 afterwards changes nothing in this activation.
    objects.AddRecords({{"rifle", {{"type", "weapon"}}}, {"clip", {{"type", "ammunition"}}}});
    Weapon* rifle = gametest::ArmHolder(objects, *player, "rifle", 40);
    ASSERT_NE(rifle, nullptr);
    player->SetHeldObject(rifle);
    EXPECT_EQ(rifle->GetFireMode(), 0u);
    EXPECT_EQ(Fired(), 0);
    // Switched on again while it is held, the mode it is in fires at once.
    trigger->SetActive(false);
    trigger->SetActive(true);
    EXPECT_EQ(Fired(), 1);
    trigger->SetActive(false);
}

// A state trigger fires at activation when the state already holds, and on
// each notice after which it holds.
TEST_F(MissionWatcherTest, StateTriggersFireWhenTheStateNowHolds) {
    Avatar* player = Watch("player_max_autorun_on");
    player->SetAutorun(true);
    Frame();
    EXPECT_EQ(Fired(), 1);
    player->SetAutorun(false);
    EXPECT_EQ(Fired(), 1);
    player->SetAutorun(true);
    EXPECT_EQ(Fired(), 2);
}

TEST_F(MissionWatcherTest, AnOffTriggerWaitsForTheStateToGo) {
    Avatar* player = Watch("player_max_autorun_off");
    player->SetAutorun(true);
    Frame();
    EXPECT_EQ(Fired(), 0);
    player->SetAutorun(false);
    EXPECT_EQ(Fired(), 1);
}

// The controlled vehicle's deploy state: only the wanted end state fires,
// and the subscription follows the vehicle the player controls.
TEST_F(MissionWatcherTest, ADeployTriggerFollowsTheControlledVehicle) {
    Avatar* player = Watch("vehicle_deploy");
    auto* first = static_cast<Vehicle*>(objects.Create("jeep", 20));
    auto* second = static_cast<Vehicle*>(objects.Create("jeep", 21));
    ASSERT_NE(second, nullptr);
    player->SetControlledVehicle(first);
    Frame();
    for (int32_t state : {1, 2, 3, 0, 3}) {
        first->SetDeployState(state);
    }
    EXPECT_EQ(Fired(), 2);
    player->SetControlledVehicle(second);
    first->SetDeployState(0);
    first->SetDeployState(3);
    EXPECT_EQ(Fired(), 2);
    second->SetDeployState(3);
    EXPECT_EQ(Fired(), 3);
}

TEST_F(MissionWatcherTest, AChildTriggerFiresForItsClassesOnly) {
    Avatar* player = Watch("add_child llu no_such_type");
    Frame();
    GameObject* jeep = objects.Create("jeep", 20);
    GameObject* ball = objects.Create("llu", 21);
    ASSERT_NE(ball, nullptr);
    player->AddChild(jeep, 1);
    EXPECT_EQ(Fired(), 0);
    player->AddChild(ball, 2);
    EXPECT_EQ(Fired(), 1);
}

TEST_F(MissionWatcherTest, DescriptionsNameTheArguments) {
    Watch("vehicle_mount jeep driver");
    Frame();
    EXPECT_EQ(GetActiveMission()->ListActiveTriggers(), 1);
    EXPECT_NE(missionGame.chat.back().find(" - vehicle_mount: jeep mount point = driver"),
              std::string::npos);
}

}  // namespace

namespace {

// Events of the avatar fire on the change alone: a revoked certification
// and a cleared favourite are no event, and a state held before the step
// started counts for nothing.
TEST_F(MissionWatcherTest, EventTriggersFireOnTheirChangeOnly) {
    {
        Avatar* player = Player();
        ASSERT_TRUE(player->AddCertification(InternName("heavy_assault")));
        StopActiveMission();
        Write("cert",
              "mission_step start\nmission_trigger player_add_certification\n"
              "mission_action chat @fired\n");
        ASSERT_EQ(Start("cert"), Mission::kStarted);
        Frame();
        EXPECT_EQ(Fired(), 0);
        ASSERT_TRUE(player->RemoveCertification(InternName("heavy_assault")));
        EXPECT_EQ(Fired(), 0);
        ASSERT_TRUE(player->AddCertification(InternName("medium_assault")));
        EXPECT_EQ(Fired(), 1);
    }
    StopActiveMission();
    Write("favourite",
          "mission_step start\nmission_trigger save_inventory_favorite\n"
          "mission_action chat @fired\n");
    ASSERT_EQ(Start("favourite"), Mission::kStarted);
    Avatar* player = static_cast<Avatar*>(missionHost.GetPlayerAvatar());
    ASSERT_NE(player, nullptr);
    Frame();
    ASSERT_TRUE(player->SetInventoryFavorite(2, u"", "", 0, 0));
    EXPECT_EQ(Fired(), 1);
    ASSERT_TRUE(player->SetInventoryFavorite(2, u"Sniper kit", "", 0, 0));
    EXPECT_EQ(Fired(), 2);
}

}  // namespace

namespace {

// The implant triggers: a named implant the player already has fires an
// add trigger at once, "any" waits for an implant placed into an empty
// slot, and a removal never counts at the start.
TEST_F(MissionWatcherTest, ImplantTriggersWatchTheirImplantOrAny) {
    objects.AddRecords({{"surge", {{"type", "implant"}}},
                        {"targeting", {{"type", "implant"}}},
                        {"advanced_regen", {{"type", "implant"}}}});
    struct Case {
        const char* trigger;
        int firedAtStart;
        int firedAfterTargetingAdded;
        int firedAfterRegenAdded;
        int firedAfterSurgeRemoved;
    };
    const Case cases[] = {
        {"implant_add", 0, 1, 2, 2},
        {"implant_add surge", 1, 1, 1, 1},
        {"implant_add no_such_implant", 0, 1, 2, 2},
        {"implant_add targeting", 0, 1, 1, 1},
        {"implant_remove surge", 0, 0, 0, 1},
        {"implant_remove targeting", 0, 0, 0, 0},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        StopActiveMission();
        // Each case its own mission: a loaded record is kept.
        const std::string name = "implant" + std::to_string(number++);
        Avatar* player = Player();
        ASSERT_TRUE(player->SetMaxImplants(3));
        for (uint32_t slot = 0; slot < 3; ++slot) {
            (void)player->RemoveImplant(slot);
        }
        // A surge implant (type 9) already sits in slot 0.
        ASSERT_TRUE(player->SetImplant(0, 9));
        const int before = Fired();
        Write(name, std::string("mission_step start\nmission_trigger ") + c.trigger +
                        "\nmission_action chat @fired\n");
        ASSERT_EQ(Start(name), Mission::kStarted);
        Frame();
        EXPECT_EQ(Fired() - before, c.firedAtStart);
        ASSERT_TRUE(player->SetImplant(1, 1));
        EXPECT_EQ(Fired() - before, c.firedAfterTargetingAdded);
        ASSERT_TRUE(player->SetImplant(2, 0));
        EXPECT_EQ(Fired() - before, c.firedAfterRegenAdded);
        ASSERT_TRUE(player->RemoveImplant(0));
        EXPECT_EQ(Fired() - before, c.firedAfterSurgeRemoved);
    }
}

// An implant switched on fires "implant_enabled"; switched off it does not,
// and a named implant already on fires at the start.
TEST_F(MissionWatcherTest, AnEnabledTriggerFiresForAnImplantSwitchedOn) {
    objects.AddRecords({{"surge", {{"type", "implant"}}}});
    Avatar* player = Player();
    ASSERT_TRUE(player->SetMaxImplants(1));
    ASSERT_TRUE(player->SetImplant(0, 9));
    Write("enabled_any",
          "mission_step start\nmission_trigger implant_enabled\n"
          "mission_action chat @fired\n");
    ASSERT_EQ(Start("enabled_any"), Mission::kStarted);
    Frame();
    EXPECT_EQ(Fired(), 0);
    ASSERT_TRUE(player->SetImplantEnabled(0, true));
    EXPECT_EQ(Fired(), 1);
    ASSERT_TRUE(player->SetImplantEnabled(0, false));
    EXPECT_EQ(Fired(), 1);
    ASSERT_TRUE(player->SetImplantEnabled(0, true));
    StopActiveMission();
    Write("enabled_surge",
          "mission_step start\nmission_trigger implant_enabled surge\n"
          "mission_action chat @fired\n");
    ASSERT_EQ(Start("enabled_surge"), Mission::kStarted);
    Frame();
    EXPECT_EQ(Fired(), 3);
}

}  // namespace
