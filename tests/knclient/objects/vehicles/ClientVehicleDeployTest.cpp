// Deploying: the driver's request with its checks in their order, the
// message the server gets, the deploy states as the vehicle shows them
// (sounds, weapon use) and the moving parts that travel in exactly the
// type's deploy time.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "../avatar/AvatarUpstreamSupport.h"
#include "ClientVehicleTestSupport.h"
#include "core/LocalGuidFactory.h"
#include "game_engine/MyThunk.h"
#include "game_engine/Validate.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/world/SpherePack.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/objects/vehicles/effects/VehicleBoneOverrides.h"
#include "knclient/objects/vehicles/effects/VehicleDeployPart.h"
#include "knclient/objects/vehicles/ground/DriveKeys.h"
#include "knclient/properties/ClientDeployProperties.h"
#include "knclient/world/WaterMap.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"
#include "knobjects/shared/buildings/pads/Warpgate.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "worldwriter/WorldWriter.h"

namespace {

using avatartest::UpstreamCapture;

std::vector<gametest::ObjectRecord> DeployRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    const gametest::ObjectRecord::second_type deployer = {
        {"type", "vehicle"},
        {"meshsequence", "tank_mesh"},
        {"maxhealth", "1000"},
        {"canvehiclebedeployed", "true"},
        {"vehicledeploymenttime", "4"},
        {"soundkey_deploy", "fold.wav"},
        {"soundkey_undeploy", "unfold.wav"},
        {"deploy1_rotbonename", "Bip01_Spine"},
        {"deploy1_rotmaxangle", "90 0 -45"},
        {"deploy2_transbonename", "Bip01_Head"},
        {"deploy2_transmaxdist", "0 0 2"},
        // A part named after a bone the mesh lacks is no part at all.
        {"deploy3_rotbonename", "no_such_bone"},
        {"mountpoint1_name", "driver"},
        {"mountpoint1_isdriver", "true"},
        {"mountpoint2_name", "passenger"}};
    records.push_back({"deployer", deployer});
    auto instant = deployer;
    instant.push_back({"vehicledeploymenttime", "0"});
    records.push_back({"instant_deployer", instant});
    auto driven = deployer;
    driven.push_back({"maxforward", "72"});  // km/h: 20 m/s
    records.push_back({"driven_deployer", driven});
    auto armed = deployer;
    armed.push_back({"can_use_weapons_when_undeployed", "false"});
    armed.push_back({"weaponpoint1_pitchbone", "Bip01_Spine"});
    armed.push_back({"weaponpoint1_yawbone", "Bip01_Head"});
    records.push_back({"armed_deployer", armed});
    // Undeployed by its driver's special key.
    auto seated = deployer;
    seated.push_back({"canvehiclebedeployed_fromdriverseat", "true"});
    records.push_back({"seat_deployer", seated});
    // Deployable by its record but with nothing that moves.
    records.push_back({"stiff_deployer",
                       {{"type", "vehicle"},
                        {"canvehiclebedeployed", "true"},
                        {"mountpoint1_name", "driver"},
                        {"mountpoint1_isdriver", "true"}}});
    // The spawn vehicle's arm is a moving physics body.
    auto ams = deployer;
    ams.push_back({"deploy1_rotdynamicbodyname", "ams_arm"});
    ams.push_back({"deploy2_transdynamicbodyname", "ams_step"});
    ams.push_back({"effectname_deploy", "ams_glow"});
    // Its spawn tubes stand 3 m to either side.
    ams.push_back({"equipmentmountpoint1_name", "tube_left"});
    ams.push_back({"equipmentmountpoint1_location", "0 3 0"});
    ams.push_back({"equipmentmountpoint2_name", "tube_right"});
    ams.push_back({"equipmentmountpoint2_location", "0 -3 0"});
    records.push_back({"ams", ams});
    records.push_back({"ams_tube", {{"type", "respawn_tube"}}});
    // A router, and a deployer whose crate stops shots only while folded up
    // (the tank-shaped extra mesh always does).
    auto router = deployer;
    router.push_back({"equipmentmountpoint1_name", "teleportation"});
    router.push_back({"equipmentmountpoint1_type", "ams_tube"});
    router.push_back({"inventory_x_dim", "2"});
    router.push_back({"inventory_y_dim", "2"});
    records.push_back({"router", router});
    auto shell = deployer;
    shell.push_back({"attach_sequence_mesh_name", "crate_mesh tank_mesh"});
    shell.push_back({"attach_sequence_my_bone_name", "Bip01_Head Bip01_Spine"});
    shell.push_back({"raytrace_substrings", "rate_m"});
    records.push_back({"shell_deployer", shell});
    // A deployer whose extra mesh has a head that turns with the deploy.
    auto armed_shell = deployer;
    armed_shell.push_back({"attach_sequence_mesh_name", "tank_mesh"});
    armed_shell.push_back({"attach_sequence_my_bone_name", "Bip01_Head"});
    armed_shell.push_back({"deploy4_childname", "tank_mesh"});
    armed_shell.push_back({"deploy4_rotbonename", "Bip01_Head"});
    armed_shell.push_back({"deploy4_rotmaxangle", "0 0 90"});
    records.push_back({"extra_deployer", armed_shell});
    // The same with a gun whose own head turns with the deploy.
    auto gun_part = armed_shell;
    gun_part.push_back({"weaponpoint1_pitchbone", "Bip01_Spine"});
    gun_part.push_back({"deploy5_childname", "turning_gun"});
    gun_part.push_back({"deploy5_ischildobject", "true"});
    gun_part.push_back({"deploy5_rotbonename", "Bip01_Spine"});
    gun_part.push_back({"deploy5_rotmaxangle", "0 0 90"});
    records.push_back({"gun_part_deployer", gun_part});
    records.push_back(
        {"turning_gun",
         {{"type", "weapon"}, {"meshsequence", "tank_mesh"}, {"weaponattachbonenames", "Bip01"}}});
    records.push_back({"ant", deployer});
    // A kind that gathers its bone turns, with a part that spins while
    // deployed.
    auto blade = deployer;
    blade.push_back({"expansion_hasrotatingdoohickey", "true"});
    blade.push_back({"expansion_doohickeybonename", "Bip01_Head"});
    blade.push_back({"expansion_doohickeyrotationspeed", "0 0 90"});
    blade.push_back({"deploy1_rotdynamicbodyname", "blade_arm"});
    records.push_back({"switchblade", blade});
    auto named = deployer;
    named.push_back({"deploy1_rotdynamicbodyname", "blade_arm"});
    records.push_back({"named_deployer", named});
    records.push_back({"depot", {{"type", "building"}}});
    records.push_back({"depot_silo", {{"type", "resource_silo"}, {"radius", "20"}}});
    records.push_back({"ball", {{"type", "ball"}}});
    records.push_back({"bay_pad", {{"type", "vehicle_creation_pad"}}});
    // A flail with a body of its own for standing deployed.
    auto flail = deployer;
    flail.push_back({"physics", "flail_body"});
    flail.push_back({"physics_deployed", "flail_dug"});
    records.push_back({"flail", flail});
    auto plain = deployer;
    plain.push_back({"physics", "plain_body"});
    plain.push_back({"physics_deployed", "plain_dug"});
    records.push_back({"plain_deployer", plain});
    records.push_back({"zure_sentry_turret", {{"type", "vehicle"}, {"maxhealth", "500"}}});
    records.push_back(
        {"field_gate",
         {{"type", "warpgate"}, {"wrp_barrier_radius", "40"}, {"wrp_barrier_offset", "0 0 0"}}});
    return records;
}

class ClientVehicleDeployTest : public mapobjtest::MapObjectFixture {
protected:
    ClientVehicleDeployTest() : MapObjectFixture(DeployRecords()) {}
    void SetUp() override {
        game->SetHost(&upstream.host);
        game->SetClientObjects(&link);
        // A client with a world session (a fresh hub plays locally).
        game->SetStateBit(KorvaneGame::kBitOffline, false);
    }
    void TearDown() override {
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
    }

    ClientVehicle* MakeVehicle(const std::string& type, uint16_t guid,
                               const Vector3d& at = Vector3d()) {
        GameObject* shared = Make(type, guid, at);
        EXPECT_NE(shared, nullptr) << type;
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        shared->SetHealth(1000.0f);
        return dynamic_cast<ClientVehicle*>(Client(shared));
    }
    // The player takes the driver's seat and sits long enough (2.5 s) for
    // the terrain under the vehicle to be known.
    Avatar* SeatPlayer(ClientVehicle* vehicle, uint16_t guid, bool settle = true) {
        auto* avatar = static_cast<Avatar*>(Make("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        avatar->SetActive(true);
        game->SetPlayerObject(avatar, 0, 0);
        vehicle->GetVehicle()->AddChild(avatar, 0);
        if (settle) {
            Advance(2500);
        }
        return avatar;
    }
    void Advance(uint32_t milliseconds) {
        clock.Advance(milliseconds);
        manager->GetTimedEventManager()->Update(clock.Now());
    }
    std::vector<std::string> Requests() const { return upstream.Sent("DeployRequestMessage"); }
    std::vector<std::string> SoundNames() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            out.emplace_back(queue.GetSound(i).name.c_str());
        }
        return out;
    }

    UpstreamCapture upstream{host};
    ClientObjectLink link;
};

// A hud that keeps the chat lines it is asked to print.
class DeployChatHud : public gametest::RecordingHud {
public:
    void PrintChatLocalized(const std::string& key, const std::vector<std::string>& args) override {
        std::string line = key;
        for (const std::string& arg : args) {
            line += "|" + arg;
        }
        lines.push_back(line);
    }
    std::vector<std::string> lines;
};

// --- the moving parts -------------------------------------------------------------------

TEST_F(ClientVehicleDeployTest, PartsTravelInExactlyTheDeployTimeAndBack) {
    ClientVehicle* vehicle = MakeVehicle("deployer", 40);
    ASSERT_NE(vehicle, nullptr);
    // Two parts: the rotation and the slide; the missing bone made none.
    ASSERT_EQ(vehicle->GetMovingParts().GetDeployRecords().size(), 2u);
    const VehicleDeployPart& turn = *vehicle->GetMovingParts().GetDeployRecords()[0];
    const VehicleDeployPart& slide = *vehicle->GetMovingParts().GetDeployRecords()[1];
    EXPECT_EQ(turn.targetAngles, (std::array<int32_t, 3>{4096, 0, -2048}));
    EXPECT_EQ(turn.rotationRates, (std::array<int32_t, 3>{1024, 0, -512}));
    EXPECT_EQ(slide.translationBone != -1, true);

    vehicle->GetVehicle()->SetDeployState(2);
    for (int frame = 0; frame < 39; ++frame) {
        (void)vehicle->Update(0.1f);
    }
    // 102 units a frame (1024 a second, rounded per frame).
    EXPECT_EQ(turn.angles[0], 39 * 102);
    (void)vehicle->Update(0.1f);
    (void)vehicle->Update(0.1f);
    // On target, never past it.
    EXPECT_EQ(turn.angles, (std::array<int32_t, 3>{4096, 0, -2048}));
    EXPECT_FLOAT_EQ(slide.offset.z, 2.0f);
    // With a server the client waits for its word: still deploying.
    EXPECT_EQ(vehicle->GetVehicle()->GetDeployState(), 2);

    vehicle->GetVehicle()->SetDeployState(1);
    for (int frame = 0; frame < 41; ++frame) {
        (void)vehicle->Update(0.1f);
    }
    EXPECT_EQ(turn.angles, (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_FLOAT_EQ(slide.offset.z, 0.0f);
}

TEST_F(ClientVehicleDeployTest, WithoutAServerTheArrivalOfEveryPartCompletesTheChange) {
    game->SetStateBit(KorvaneGame::kBitOffline, true);
    ClientVehicle* vehicle = MakeVehicle("deployer", 40);
    ASSERT_NE(vehicle, nullptr);
    vehicle->GetVehicle()->SetDeployState(2);
    (void)vehicle->Update(2.0f);
    EXPECT_EQ(vehicle->GetVehicle()->GetDeployState(), 2) << "half way";
    (void)vehicle->Update(2.0f);
    EXPECT_EQ(vehicle->GetVehicle()->GetDeployState(), 3);
    vehicle->GetVehicle()->SetDeployState(1);
    (void)vehicle->Update(4.0f);
    EXPECT_EQ(vehicle->GetVehicle()->GetDeployState(), 0);
    game->SetStateBit(KorvaneGame::kBitOffline, false);
}

// The forward key held all the way through.
class HeldForwardKey : public DriveKeys {
public:
    bool IsActionActive(int32_t action) const override { return action == 0; }
    bool WasActionActive(int32_t action) const override { return action == 0; }
};

TEST_F(ClientVehicleDeployTest, TheFrameWhoseFoldingEndsTheUndeployAlreadyDrives) {
    game->SetStateBit(KorvaneGame::kBitOffline, true);
    ClientVehicle* vehicle = MakeVehicle("driven_deployer", 40);
    ASSERT_NE(vehicle, nullptr);
    // The parts are home already: this frame ends the undeploy.
    vehicle->GetVehicle()->SetDeployState(1);
    vehicle->HandleKeyInput(HeldForwardKey());
    (void)vehicle->Update(0.1f);
    EXPECT_EQ(vehicle->GetVehicle()->GetDeployState(), 0);
    EXPECT_TRUE(std::none_of(
        host.centerMessages.begin(), host.centerMessages.end(),
        [](const std::string& line) { return line.rfind("@AMSDeployedCannotMove", 0) == 0; }));
    EXPECT_FLOAT_EQ(vehicle->GetThrottle(), 1.0f);
    game->SetStateBit(KorvaneGame::kBitOffline, false);
}

TEST_F(ClientVehicleDeployTest, ADeployTimeOfZeroSnapsThePartsToTheirTargets) {
    ClientVehicle* vehicle = MakeVehicle("instant_deployer", 40);
    ASSERT_NE(vehicle, nullptr);
    ASSERT_FALSE(vehicle->GetMovingParts().GetDeployRecords().empty());
    vehicle->GetVehicle()->SetDeployState(2);
    (void)vehicle->Update(0.016f);
    EXPECT_EQ(vehicle->GetMovingParts().GetDeployRecords()[0]->angles,
              (std::array<int32_t, 3>{4096, 0, -2048}));
}

TEST_F(ClientVehicleDeployTest, AVehicleThatArrivesDeployedShowsTheDeployedPose) {
    ClientVehicle* vehicle = MakeVehicle("deployer", 40);
    ASSERT_NE(vehicle, nullptr);
    vehicle->GetVehicle()->SetDeployState(3);
    (void)vehicle->Update(0.0f);
    EXPECT_EQ(vehicle->GetMovingParts().GetDeployRecords()[0]->angles,
              (std::array<int32_t, 3>{4096, 0, -2048}));
}

// A vehicle announced deploying before it is active is treated as deployed
// at once: unseen, its deployed physics waits for it to become active, which
// makes that physics and stands every part on its target.
TEST_F(ClientVehicleDeployTest, AnInactiveVehicleAnnouncedDeployingStandsDeployedOnceActive) {
    ClientVehicle* vehicle = MakeVehicle("deployer", 40);
    ASSERT_NE(vehicle, nullptr);
    GameObject& shared = *vehicle->GetGameObject();
    shared.SetActive(false);
    const size_t sounds = queue.GetSoundCount();
    vehicle->GetVehicle()->SetDeployState(2);
    EXPECT_TRUE(vehicle->GetVehicleFlags().Test(ClientVehicle::kDeployedPhysicsPending));
    EXPECT_EQ(vehicle->GetOpacity(), 0.0f);
    EXPECT_EQ(queue.GetSoundCount(), sounds) << "treated as deployed from deployed: no sound";
    const VehicleDeployPart& turn = *vehicle->GetMovingParts().GetDeployRecords()[0];

    shared.SetActive(true);
    EXPECT_FALSE(vehicle->GetVehicleFlags().Test(ClientVehicle::kDeployedPhysicsPending));
    EXPECT_EQ(turn.angles, (std::array<int32_t, 3>{4096, 0, -2048}));
    EXPECT_FLOAT_EQ(vehicle->GetMovingParts().GetDeployRecords()[1]->offset.z, 2.0f);

    // An active vehicle deploys as announced.
    ClientVehicle* active = MakeVehicle("deployer", 41);
    ASSERT_NE(active, nullptr);
    active->GetVehicle()->SetDeployState(2);
    EXPECT_FALSE(active->GetVehicleFlags().Test(ClientVehicle::kDeployedPhysicsPending));
    EXPECT_EQ(active->GetOpacity(), 1.0f);
}

// Rebuilt for its state (code 33), a vehicle seats the soldiers aboard
// where it stands, and a sentry turret is a target for traces again.
TEST_F(ClientVehicleDeployTest, ARebuildSeatsTheSoldiersAboardAndMakesTheSentryATarget) {
    ClientVehicle* vehicle = MakeVehicle("deployer", 40, Vector3d(50, 60, 5));
    ASSERT_NE(vehicle, nullptr);
    Avatar* rider = SeatPlayer(vehicle, 41, false);
    ASSERT_NE(rider, nullptr);
    rider->SetPosition(Vector3d(1, 2, 3));
    vehicle->SwitchDeployState();
    EXPECT_EQ(rider->GetPosition(), Vector3d(50, 60, 5));

    ClientVehicle* sentry = MakeVehicle("zure_sentry_turret", 42);
    ASSERT_NE(sentry, nullptr);
    const engine3d::E3DHandle pack = sentry->GetSpherePack();
    ASSERT_FALSE(pack.IsNull());
    const auto traced = [&] {
        const auto* sphere = engine3d::Validate::Get<engine3d::SpherePack>(pack, "test");
        return sphere != nullptr && (sphere->flags & engine3d::spflag::kNoRayTrace) == 0;
    };
    ASSERT_TRUE(Engine().SetSpherePackRaytrace(pack, false));
    ASSERT_FALSE(traced());
    sentry->GetGameObject()->SetActive(false);
    EXPECT_TRUE(traced());
}

// The moving parts' names follow the deploy state of the switchblade and
// the flail: known folded up and deployed, forgotten undeployed and while
// deploying.  Other kinds keep the names their fixed bodies bring.
TEST_F(ClientVehicleDeployTest, OnlyTheSwitchbladeAndTheFlailTakeTheirPartsNamesByState) {
    const struct {
        const char* type;
        bool follows;
    } rows[] = {{"switchblade", true}, {"named_deployer", false}};
    uint16_t guid = 40;
    for (const auto& row : rows) {
        ClientVehicle* vehicle = MakeVehicle(row.type, guid++);
        ASSERT_NE(vehicle, nullptr) << row.type;
        const std::vector<StringRef>& names = vehicle->GetMovingParts().GetMovingPartNames();
        for (int32_t state : {2, 3, 1, 0}) {
            vehicle->GetVehicle()->SetDeployState(state);
            const bool known = row.follows && (state == 1 || state == 3);
            EXPECT_EQ(names, known ? std::vector<StringRef>{InternName("blade_arm")}
                                   : std::vector<StringRef>{})
                << row.type << " " << state;
        }
    }
}

// Playing alone, a router puts up its teleport pad as it stands deployed and
// takes it down undeployed; with a server it leaves both to the server.
TEST_F(ClientVehicleDeployTest, PlayingAloneARouterPutsUpItsPadDeployedAndTakesItDown) {
    const auto pad = [](ClientVehicle& router) {
        Vehicle& shared = *router.GetVehicle();
        const VehicleEquipmentMountPoint* mount = shared.FindEquipmentMountByName("teleportation");
        const GameObject* child = mount != nullptr
                                      ? shared.GetChildAt(static_cast<uint32_t>(mount->mSlotIndex))
                                      : nullptr;
        return child != nullptr && child->GetClassName() == InternName("ams_tube");
    };
    ClientVehicle* served = MakeVehicle("router", 40);
    ASSERT_NE(served, nullptr);
    served->GetVehicle()->SetDeployState(2);
    served->GetVehicle()->SetDeployState(3);
    EXPECT_FALSE(pad(*served)) << "the server's to make";

    game->SetStateBit(KorvaneGame::kBitOffline, true);
    // Playing alone the client makes objects under guids of its own.
    LocalGuidFactory guids(2000, 50);
    manager->SetLocalGuidFactory(&guids);
    manager->SetWorldConnectedSource([] { return false; });
    ClientVehicle* router = MakeVehicle("router", 41);
    ASSERT_NE(router, nullptr);
    router->GetVehicle()->SetDeployState(2);
    EXPECT_FALSE(pad(*router)) << "still deploying";
    router->GetVehicle()->SetDeployState(3);
    EXPECT_TRUE(pad(*router));
    router->GetVehicle()->SetDeployState(1);
    EXPECT_TRUE(pad(*router)) << "folding up";
    router->GetVehicle()->SetDeployState(0);
    EXPECT_FALSE(pad(*router));
    NextFrame();
    manager->SetLocalGuidFactory(nullptr);
    game->SetStateBit(KorvaneGame::kBitOffline, false);
}

TEST(VehicleDeployPartTest, StepsRoundPerFrameAndASlowPartStillArrives) {
    ClientDeployProperties entry;
    entry.rotMaxAngle[0] = 4096;
    entry.rotMaxAngle[1] = 10;
    const struct {
        float seconds;
        float dt;
        int frames;
        int32_t first;
        int32_t second;
        bool done;
    } rows[] = {
        {4.0f, 0.1f, 1, 102, 1, false},       // 102.4 rounds down; 0.25 moves one unit
        {4.0f, 0.1f, 41, 4096, 10, true},     // 40 x 102 short, then clamped on target
        {4.0f, 0.016f, 260, 4096, 10, true},  // a slow axis at 60 frames still arrives
        {-1.0f, 0.1f, 1, 4096, 10, true},     // no time: at once
    };
    for (const auto& row : rows) {
        VehicleDeployPart part;
        ASSERT_TRUE(part.Build(entry, 3, -1, row.seconds));
        bool done = false;
        for (int i = 0; i < row.frames; ++i) {
            done = part.StepToward(true, row.dt);
        }
        EXPECT_EQ(part.angles[0], row.first) << row.seconds << " " << row.frames;
        EXPECT_EQ(part.angles[1], row.second) << row.seconds << " " << row.frames;
        EXPECT_EQ(done, row.done) << row.seconds << " " << row.frames;
    }
    VehicleDeployPart none;
    EXPECT_FALSE(none.Build(entry, -1, 0, 4.0f)) << "no bone: no part";
}

// --- the request ------------------------------------------------------------------------

TEST_F(ClientVehicleDeployTest, TheRequestAsksTheServerForTheOppositeState) {
    ClientVehicle* vehicle = MakeVehicle("deployer", 40, Vector3d(100.0f, 200.0f, 30.0f));
    ASSERT_NE(vehicle, nullptr);
    SeatPlayer(vehicle, 41);
    // The request of the vehicle's deploy use.
    vehicle->RequestDeploy(0);
    ASSERT_EQ(Requests().size(), 1u) << ::testing::PrintToString(upstream.All());
    const std::string first = Requests()[0];
    EXPECT_NE(first.find("41"), std::string::npos) << first;
    EXPECT_NE(first.find("40"), std::string::npos) << first;
    EXPECT_NE(first.find("deployState=2"), std::string::npos) << first;
    EXPECT_TRUE(host.centerMessages.empty());
    // While the change is under way a request does nothing.
    vehicle->GetVehicle()->SetDeployState(2);
    vehicle->RequestDeploy(0);
    vehicle->GetVehicle()->SetDeployState(1);
    vehicle->RequestDeploy(0);
    EXPECT_EQ(Requests().size(), 1u);
    // Deployed: an undeploy needs no further checks, even at speed.
    vehicle->GetVehicle()->SetDeployState(3);
    vehicle->SetReportedSpeed(10.0f);
    vehicle->RequestDeploy(0);
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_NE(Requests()[1].find("deployState=1"), std::string::npos) << Requests()[1];
    // The driver's view turns ahead before the undeploy is asked for.
    auto* driver = dynamic_cast<ClientAvatar*>(Client(game->GetPlayerAvatar()));
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(driver->Body().IsViewTurning());
    EXPECT_EQ(driver->Body().GetViewTurnRate(), 5461);
}

TEST_F(ClientVehicleDeployTest, TheDriversSpecialKeyDeploysAndUndeploysOnlyATypeThatAllowsIt) {
    // The special key (106) asks for the change where the type allows it
    // from the driver's seat: deployed the undeploy, folded up the deploy,
    // and nothing while a change is under way.
    const struct {
        const char* type;
        int32_t state;
        size_t requests;
        const char* asked;
    } rows[] = {{"seat_deployer", 3, 1, "deployState=1"},
                {"seat_deployer", 0, 1, "deployState=2"},
                {"seat_deployer", 1, 0, ""},
                {"seat_deployer", 2, 0, ""},
                {"deployer", 3, 0, ""},
                {"deployer", 0, 0, ""}};
    uint16_t guid = 40;
    size_t sent = 0;
    for (const auto& row : rows) {
        ClientVehicle* vehicle = MakeVehicle(row.type, guid);
        ASSERT_NE(vehicle, nullptr) << row.type;
        SeatPlayer(vehicle, static_cast<uint16_t>(guid + 1));
        guid = static_cast<uint16_t>(guid + 2);
        vehicle->GetVehicle()->SetDeployState(row.state);
        vehicle->HandleControlAction(106);
        sent += row.requests;
        ASSERT_EQ(Requests().size(), sent) << row.type << " " << row.state;
        if (row.requests != 0) {
            EXPECT_NE(Requests().back().find(row.asked), std::string::npos) << Requests().back();
        }
        // The view key (105) asks for nothing.
        vehicle->HandleControlAction(105);
        EXPECT_EQ(Requests().size(), sent) << row.type;
    }
}

TEST_F(ClientVehicleDeployTest, UnderForcedControlsTheSpecialKeyAsksForNoChange) {
    ClientVehicle* vehicle = MakeVehicle("seat_deployer", 40);
    ASSERT_NE(vehicle, nullptr);
    SeatPlayer(vehicle, 41);
    vehicle->GetVehicle()->SetDeployState(3);
    vehicle->GetStateBits().Set(ClientVehicle::kThrottleForced);
    vehicle->HandleControlAction(106);
    EXPECT_TRUE(Requests().empty());
    vehicle->GetStateBits().Clear(ClientVehicle::kThrottleForced);
    vehicle->HandleControlAction(106);
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(ClientVehicleDeployTest, EachRefusalShowsItsMessageAndSendsNothing) {
    DeployChatHud chat;
    game->SetHud(&chat);
    const struct {
        const char* name;
        const char* type;
        float speed;
        bool ball;
        bool settle;
        bool pad;
        const char* centre;
        const char* line;
    } rows[] = {
        {"ball first", "deployer", 5.0f, true, false, true, "@OnScoopCannotDeploy|2000", ""},
        {"terrain unknown", "deployer", 0.0f, false, false, true, "@nodeploy_unknownterrain|2000",
         ""},
        {"in a bay", "deployer", 0.0f, false, true, true, "", "@nodeploy_vehiclepad"},
        {"too fast", "deployer", 2.01f, false, true, false, "@TooFastToDeploy|2000", ""},
        {"backwards too", "deployer", -2.01f, false, true, false, "@TooFastToDeploy|2000", ""},
        {"nothing moves", "stiff_deployer", 0.0f, false, true, false, "", ""},
    };
    uint16_t guid = 100;
    for (const auto& row : rows) {
        host.centerMessages.clear();
        chat.lines.clear();
        // Each row far from the others' pads.
        const Vector3d at(500.0f + 1000.0f * static_cast<float>(guid), 500.0f, 10.0f);
        ClientVehicle* vehicle = MakeVehicle(row.type, guid++, at);
        ASSERT_NE(vehicle, nullptr) << row.name;
        if (row.pad) {
            ASSERT_NE(Make("bay_pad", guid++, at + Vector3d(10.0f, 0.0f, 0.0f)), nullptr);
        }
        GameObject* ball = row.ball ? Make("ball", guid++) : nullptr;
        if (ball != nullptr) {
            vehicle->GetVehicle()->SetCarriedObject(ball);
        }
        Avatar* driver = SeatPlayer(vehicle, guid++, row.settle);
        vehicle->SetReportedSpeed(row.speed);
        vehicle->RequestDeploy(0);
        EXPECT_TRUE(Requests().empty()) << row.name;
        EXPECT_EQ(host.centerMessages, row.centre[0] != 0 ? std::vector<std::string>{row.centre}
                                                          : std::vector<std::string>{})
            << row.name;
        std::vector<std::string> refusals;
        for (const std::string& line : chat.lines) {
            if (line.rfind("@nodeploy", 0) == 0) {
                refusals.push_back(line);
            }
        }
        EXPECT_EQ(refusals, row.line[0] != 0 ? std::vector<std::string>{row.line}
                                             : std::vector<std::string>{})
            << row.name;
        if (ball != nullptr) {
            vehicle->GetVehicle()->SetCarriedObject(nullptr);
        }
        vehicle->GetVehicle()->RemoveChild(driver);
    }
    // Exactly at the limit the vehicle may deploy.
    ClientVehicle* vehicle = MakeVehicle("deployer", guid++, Vector3d(-900.0f, 900.0f, 10.0f));
    SeatPlayer(vehicle, guid++);
    vehicle->SetReportedSpeed(2.0f);
    vehicle->RequestDeploy(0);
    EXPECT_EQ(Requests().size(), 1u);
    game->SetHud(&hud);
}

TEST_F(ClientVehicleDeployTest, WithoutAServerTheRequestDeploysAtOnce) {
    game->SetStateBit(KorvaneGame::kBitOffline, true);
    ClientVehicle* vehicle = MakeVehicle("deployer", 40);
    ASSERT_NE(vehicle, nullptr);
    SeatPlayer(vehicle, 41);
    vehicle->RequestDeploy(0);
    EXPECT_EQ(vehicle->GetVehicle()->GetDeployState(), 2);
    EXPECT_TRUE(Requests().empty());
    game->SetStateBit(KorvaneGame::kBitOffline, false);
}

// --- the states as shown -----------------------------------------------------------------

TEST_F(ClientVehicleDeployTest, StatesQueueTheirSoundsAndSetTheWeaponsUsable) {
    ClientVehicle* vehicle = MakeVehicle("armed_deployer", 40);
    ASSERT_NE(vehicle, nullptr);
    auto* gun = static_cast<Weapon*>(Make("cannon", 42));
    ASSERT_NE(gun, nullptr);
    gun->SetActive(true);
    vehicle->GetVehicle()->AddChild(gun, 2);
    ASSERT_EQ(vehicle->GetVehicle()->GetWeaponMountPoint(2) != nullptr &&
                  vehicle->GetVehicle()->GetWeaponMountPoint(2)->GetWeapon() == gun,
              true);
    const struct {
        int32_t state;
        bool usable;
        const char* sound;
    } rows[] = {{2, false, "unfold.wav"}, {3, true, ""}, {1, false, "fold.wav"}, {0, false, ""}};
    for (const auto& row : rows) {
        const size_t before = queue.GetSoundCount();
        vehicle->GetVehicle()->SetDeployState(row.state);
        EXPECT_EQ(gun->IsEnabled(), row.usable) << row.state;
        const std::vector<std::string> sounds = SoundNames();
        const std::vector<std::string> added(sounds.begin() + static_cast<long>(before),
                                             sounds.end());
        EXPECT_EQ(added, row.sound[0] != 0 ? std::vector<std::string>{row.sound}
                                           : std::vector<std::string>{})
            << row.state;
    }
}

// --- what the deploying vehicle touches ---------------------------------------------------

TEST_F(ClientVehicleDeployTest, ARebuiltVehicleSetsItsWeaponsUsableForItsDeployState) {
    ClientVehicle* vehicle = MakeVehicle("armed_deployer", 40);
    ASSERT_NE(vehicle, nullptr);
    auto* gun = static_cast<Weapon*>(Make("cannon", 42));
    ASSERT_NE(gun, nullptr);
    gun->SetActive(true);
    vehicle->GetVehicle()->AddChild(gun, 2);
    ASSERT_EQ(vehicle->GetVehicle()->GetWeaponMountPoint(2)->GetWeapon(), gun);
    // Folded up, a type whose weapons need the deploy has them off after a
    // rebuild, whatever they were before.
    gun->SetEnabled(true, false);
    vehicle->SwitchDeployState();
    EXPECT_FALSE(gun->IsEnabled());
    vehicle->GetVehicle()->SetDeployState(3);
    gun->SetEnabled(false, false);
    vehicle->SwitchDeployState();
    EXPECT_TRUE(gun->IsEnabled());
}

TEST_F(ClientVehicleDeployTest, AVehiclesAlphaReachesItsWeaponsButNotAPlainSoldier) {
    ClientVehicle* vehicle = MakeVehicle("armed_deployer", 40);
    ASSERT_NE(vehicle, nullptr);
    auto* gun = static_cast<Weapon*>(Make("cannon", 42));
    ASSERT_NE(gun, nullptr);
    gun->SetActive(true);
    vehicle->GetVehicle()->AddChild(gun, 2);
    Avatar* driver = SeatPlayer(vehicle, 41, false);
    ClientGameObject* gunClient = Client(gun);
    ClientGameObject* driverClient = Client(driver);
    ASSERT_NE(gunClient, nullptr);
    ASSERT_NE(driverClient, nullptr);
    const uint32_t driverAlpha = driverClient->GetAlpha();
    vehicle->SetAlpha(100, 0, 0, 0, true);
    EXPECT_EQ(vehicle->GetAppliedAlpha(), 100);
    EXPECT_EQ(gunClient->GetAlpha(), 100u);
    EXPECT_EQ(driverClient->GetAlpha(), driverAlpha);
    // A shown alpha of 5 or less is none at all, for the weapon too.
    vehicle->SetAlpha(3, 0, 0, 0, true);
    EXPECT_EQ(gunClient->GetAppliedAlpha(), 0);
}

// The extra meshes and a child's mesh that carries a deploy part take the
// vehicle's alpha with its own meshes: faint values vanish, nearly opaque
// ones show whole, and a raised minimum holds.
TEST_F(ClientVehicleDeployTest, TheExtraAndDeployPartMeshesTakeTheVehiclesAlpha) {
    ClientVehicle* vehicle = MakeVehicle("gun_part_deployer", 40);
    ASSERT_NE(vehicle, nullptr);
    auto* gun = static_cast<Weapon*>(Make("turning_gun", 42));
    ASSERT_NE(gun, nullptr);
    gun->SetActive(true);
    vehicle->GetVehicle()->AddChild(gun, 2);
    ASSERT_EQ(vehicle->GetMeshes().GetExtraSequences().size(), 1u);
    const engine3d::E3DHandle extra = vehicle->GetMeshes().GetExtraSequences()[0];
    engine3d::E3DHandle gunMesh;
    for (const auto& part : vehicle->GetMovingParts().GetDeployRecords()) {
        if (part->onChildMesh && !part->onExtraMesh) {
            gunMesh = part->mesh;
        }
    }
    ASSERT_FALSE(gunMesh.IsNull()) << "the gun brings its deploy part";
    const auto alpha = [](engine3d::E3DHandle mesh) {
        return static_cast<const engine3d::MeshSequence*>(mesh.record->object)->GetAlpha();
    };
    const struct {
        uint32_t alpha;
        uint16_t minimum;
        int32_t shown;
    } rows[] = {{100, 0, 100}, {3, 0, 0}, {252, 0, 255}, {0, 1, 1}, {100, 0, 100}};
    for (const auto& row : rows) {
        vehicle->SetMinAlpha(row.minimum);
        vehicle->SetAlpha(row.alpha, 0, 0, 0, true);
        EXPECT_EQ(alpha(vehicle->GetMeshSequence(0)), row.shown) << row.alpha;
        EXPECT_EQ(alpha(extra), row.shown) << row.alpha;
        EXPECT_EQ(alpha(gunMesh), row.shown) << row.alpha;
    }
    // Before the first draw a later change waits, for every mesh alike.
    vehicle->SetAlpha(40, 0, 2, 0, false);
    EXPECT_EQ(alpha(vehicle->GetMeshSequence(0)), 100);
    EXPECT_EQ(alpha(extra), 100);
    EXPECT_EQ(alpha(gunMesh), 100);
}

TEST_F(ClientVehicleDeployTest, AMovingPartThatMeetsSomethingTakesTheDeployBackOnceASecond) {
    DeployChatHud chat;
    game->SetHud(&chat);
    ClientVehicle* ams = MakeVehicle("ams", 40, Vector3d(100.0f, 200.0f, 30.0f));
    ASSERT_NE(ams, nullptr);
    SeatPlayer(ams, 41);
    ams->GetVehicle()->SetDeployState(2);
    EXPECT_TRUE(ams->GetMovingParts().GetMovingPartNames().empty())
        << "on the way out they come with the body";
    // The fixed body of the deploying spawn vehicle brings the names.
    ams->CreatePhysics();
    EXPECT_EQ(ams->GetMovingParts().GetMovingPartNames(),
              (std::vector<StringRef>{InternName("ams_arm"), InternName("ams_step")}));
    const StringRef arm = InternName("ams_arm");
    // Another body, or a part while not deploying, takes nothing back.
    ams->OnDeployPartContact(InternName("rock"), Vector3d());
    EXPECT_TRUE(Requests().empty());
    ams->OnDeployPartContact(arm, Vector3d());
    ams->OnDeployPartContact(arm, Vector3d());
    ASSERT_EQ(Requests().size(), 1u) << "once within the second";
    EXPECT_NE(Requests()[0].find("deployState=1"), std::string::npos) << Requests()[0];
    EXPECT_NE(Requests()[0].find("flag=1"), std::string::npos) << Requests()[0];
    Advance(1000);
    ams->OnDeployPartContact(InternName("ams_step"), Vector3d());
    EXPECT_EQ(Requests().size(), 2u);
    // With a server the chat stays quiet; the server's answer folds it.
    for (const std::string& line : chat.lines) {
        EXPECT_NE(line, "@nodeploy_notclear");
    }

    // Playing alone the vehicle folds up at once and says why.
    game->SetStateBit(KorvaneGame::kBitOffline, true);
    Advance(1000);
    ams->OnDeployPartContact(arm, Vector3d());
    EXPECT_EQ(ams->GetVehicle()->GetDeployState(), 1);
    EXPECT_EQ(Requests().size(), 2u);
    EXPECT_NE(std::find(chat.lines.begin(), chat.lines.end(), "@nodeploy_notclear"),
              chat.lines.end());
    // The names its fixed body brought stay with the spawn vehicle.
    EXPECT_EQ(ams->GetMovingParts().GetMovingPartNames().size(), 2u);
    ams->GetVehicle()->SetDeployState(0);
    EXPECT_EQ(ams->GetMovingParts().GetMovingPartNames().size(), 2u);
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    game->SetHud(&hud);
}

TEST_F(ClientVehicleDeployTest, ADeployedHarvesterOffersItsLoadToTheSiloItFaces) {
    // A neutral depot whose silo looks along +x, 20 m of reach.
    GameObject* depot = Make("depot", 60, Vector3d(0.0f, 0.0f, 0.0f));
    GameObject* silo = Make("depot_silo", 61, Vector3d(0.0f, 0.0f, 0.0f));
    ASSERT_NE(depot, nullptr);
    ASSERT_NE(silo, nullptr);
    depot->SetEmpire(3);
    depot->AddChild(silo, 1);
    const struct {
        const char* what;
        Vector3d at;
        bool facing;
    } rows[] = {
        {"in front, in reach", Vector3d(10.0f, 0.0f, 0.0f), true},
        {"behind it", Vector3d(-10.0f, 0.0f, 0.0f), false},
        {"out of reach", Vector3d(25.0f, 0.0f, 0.0f), false},
    };
    uint16_t guid = 70;
    for (const auto& row : rows) {
        ClientVehicle* ant = MakeVehicle("ant", guid++, row.at);
        ASSERT_NE(ant, nullptr) << row.what;
        uint16_t found = 0;
        EXPECT_EQ(ant->GetDeploy().FindFacingSilo(found), row.facing) << row.what;
        EXPECT_EQ(found, row.facing ? 61 : 0) << row.what;
        const size_t before = upstream.Sent("UseItemMessage").size();
        ant->GetVehicle()->SetDeployState(3);
        const std::vector<std::string> uses = upstream.Sent("UseItemMessage");
        ASSERT_EQ(uses.size(), before + (row.facing ? 1u : 0u)) << row.what;
        if (row.facing) {
            // The harvester itself uses the silo.
            EXPECT_NE(uses.back().find(std::to_string(guid - 1)), std::string::npos) << uses.back();
            EXPECT_NE(uses.back().find("61"), std::string::npos) << uses.back();
        }
        ant->GetGameObject()->SetPosition(Vector3d(5000.0f, 5000.0f, 0.0f));
    }
}

TEST_F(ClientVehicleDeployTest, AHarvesterAsksToDeployOnlyWhereItHasWorkToDo) {
    // A neutral depot whose silo looks along +x with 20 m of reach, inside
    // the field of a warp gate that is switched on for the rows that want it.
    GameObject* depot = Make("depot", 60, Vector3d(0.0f, 0.0f, 0.0f));
    auto* silo = As<BuildingResourceSilo>(Make("depot_silo", 61, Vector3d(0.0f, 0.0f, 0.0f)));
    auto* gate = As<Warpgate>(Make("field_gate", 62, Vector3d(10.0f, 0.0f, 0.0f)));
    ASSERT_NE(depot, nullptr);
    ASSERT_NE(silo, nullptr);
    ASSERT_NE(gate, nullptr);
    depot->SetEmpire(3);
    depot->AddChild(silo, 1);
    const struct {
        const char* what;
        bool inField;
        bool facing;
        int32_t load;
        int32_t siloLoad;
        bool asks;
    } rows[] = {
        {"gathering with room left", true, false, 5, 0, true},
        {"gathering with a full load", true, false, 10, 0, false},
        {"nothing to gather nor a silo", false, false, 5, 0, false},
        {"unloading into a silo with room", false, true, 5, 3, true},
        {"unloading an empty load", false, true, 0, 3, false},
        {"unloading into a full silo", false, true, 5, 10, false},
        {"in the field before a silo, empty", true, true, 0, 3, false},
    };
    uint16_t guid = 70;
    size_t sent = 0;
    for (const auto& row : rows) {
        gate->SetWarpActive(row.inField);
        silo->SetResourceStep(row.siloLoad);
        const Vector3d at(row.facing ? 10.0f : -10.0f, 0.0f, 0.0f);
        ClientVehicle* ant = MakeVehicle("ant", guid++, at);
        ASSERT_NE(ant, nullptr) << row.what;
        ant->GetVehicle()->SetResourceStep(row.load);
        Avatar* driver = SeatPlayer(ant, guid++);
        host.centerMessages.clear();
        ant->RequestDeploy(0);
        sent += row.asks ? 1u : 0u;
        EXPECT_EQ(Requests().size(), sent) << row.what;
        // Every refusal of the harvester is silent.
        EXPECT_TRUE(host.centerMessages.empty()) << row.what;
        ant->GetVehicle()->RemoveChild(driver);
        ant->GetGameObject()->SetPosition(Vector3d(5000.0f, 5000.0f, 0.0f));
    }
}

TEST_F(ClientVehicleDeployTest, AFlailStandsOnItsDeployedBodyWhileDeployingOrDeployed) {
    ClientVehicle* flail = MakeVehicle("flail", 40);
    ClientVehicle* plain = MakeVehicle("plain_deployer", 41);
    ASSERT_NE(flail, nullptr);
    ASSERT_NE(plain, nullptr);
    const struct {
        int32_t state;
        const char* flail;
    } rows[] = {{0, "flail_body"}, {1, "flail_body"}, {2, "flail_dug"}, {3, "flail_dug"}};
    for (const auto& row : rows) {
        flail->GetVehicle()->SetDeployState(row.state);
        plain->GetVehicle()->SetDeployState(row.state);
        const ClientGameObject& flailObject = *flail;
        const ClientGameObject& plainObject = *plain;
        EXPECT_STREQ(flailObject.GetPhysicsModelName().c_str(), row.flail) << row.state;
        // The fixed body of the flail is the same model.
        EXPECT_STREQ(flail->GetFixedPhysicsModelName().c_str(), row.flail) << row.state;
        // Other kinds keep their own model in every state.
        EXPECT_STREQ(plainObject.GetPhysicsModelName().c_str(), "plain_body") << row.state;
    }
}

TEST_F(ClientVehicleDeployTest, AGatheringKindRegistersItsBonesAndTurnsItsPartsThroughTheSums) {
    ClientVehicle* blade = MakeVehicle("switchblade", 40);
    ASSERT_NE(blade, nullptr);
    VehicleBoneOverrides* sums = blade->GetBoneRotationAccumulator();
    ASSERT_NE(sums, nullptr);
    // The parts' bones (Bip01_Spine 1, Bip01_Head 2) have their entries.
    EXPECT_NE(sums->Find(1), nullptr);
    EXPECT_NE(sums->Find(2), nullptr);
    blade->GetVehicle()->SetDeployState(3);
    EXPECT_TRUE(blade->GetVehicleFlags().Test(ClientVehicle::kPhysicsFrozen))
        << "deployed it stands fixed";
    (void)blade->Update(0.0f);
    const VehicleBoneOverrides::Entry* turn = sums->Find(1);
    ASSERT_NE(turn, nullptr);
    EXPECT_TRUE(turn->changed);
    EXPECT_EQ(turn->rotation, (std::array<int32_t, 3>{4096, 0, -2048}));
    EXPECT_FLOAT_EQ(sums->Find(2)->translation.z, 2.0f);
    // The tick writes them once.
    blade->OnClockTick();
    EXPECT_FALSE(sums->Find(1)->changed);
    blade->GetVehicle()->SetDeployState(0);
    EXPECT_FALSE(blade->GetVehicleFlags().Test(ClientVehicle::kPhysicsFrozen));
}

TEST_F(ClientVehicleDeployTest, ADeployedSpawnVehicleRaisesItsFieldAndTakesItDownUndeployed) {
    ASSERT_TRUE(Engine().ExecuteCommands("ef_begin ams_glow\nef_end\n"));
    ClientVehicle* ams = MakeVehicle("ams", 40);
    ASSERT_NE(ams, nullptr);
    // The engine answers for a sphere it keeps.
    const auto fieldKept = [&] { return Engine().SetShieldSphereActive(40, 0); };
    ams->GetVehicle()->SetDeployState(2);
    EXPECT_FALSE(ams->GetVehicleFlags().Test(ClientVehicle::kForceFieldState19));
    ams->GetVehicle()->SetDeployState(3);
    EXPECT_TRUE(ams->GetVehicleFlags().Test(ClientVehicle::kForceFieldState19));
    EXPECT_TRUE(fieldKept());
    EXPECT_FALSE(ams->GetDeploy().GetDeployedEffect().IsNull()) << "the deployed glow";
    ams->GetVehicle()->SetDeployState(1);
    EXPECT_TRUE(fieldKept()) << "folding up, the field still stands";
    EXPECT_TRUE(ams->GetDeploy().GetDeployedEffect().IsNull());
    ams->GetVehicle()->SetDeployState(0);
    EXPECT_FALSE(ams->GetVehicleFlags().Test(ClientVehicle::kForceFieldState19));
    EXPECT_FALSE(fieldKept());
    // Destroyed deployed, the field goes with it.
    ams->GetVehicle()->SetDeployState(2);
    ams->GetVehicle()->SetDeployState(3);
    ASSERT_TRUE(fieldKept());
    ams->GetGameObject()->SetHealth(0.0f);
    EXPECT_FALSE(fieldKept());
    // Another kind raises none.
    ClientVehicle* other = MakeVehicle("deployer", 50);
    other->GetVehicle()->SetDeployState(2);
    other->GetVehicle()->SetDeployState(3);
    EXPECT_FALSE(Engine().SetShieldSphereActive(50, 0));
}

TEST_F(ClientVehicleDeployTest, TurningPartsSpinWhileDeployedAndTurnHomeAfterwards) {
    ClientVehicle* blade = MakeVehicle("switchblade", 40);
    ASSERT_NE(blade, nullptr);
    // Bip01_Head is bone 2 of the fixture's mesh.
    EXPECT_EQ(blade->GetMovingParts().GetRotatingBones(), (std::vector<int32_t>{2}));
    blade->GetVehicle()->SetDeployState(2);
    blade->GetVehicle()->SetDeployState(3);
    (void)blade->Update(0.5f);
    // 90 degrees a second for half a second.
    EXPECT_EQ(blade->GetMovingParts().GetRotatingAngles(), (std::array<int32_t, 3>{0, 0, 2048}));
    const VehicleBoneOverrides::Entry* spun = blade->GetBoneRotationAccumulator()->Find(2);
    ASSERT_NE(spun, nullptr);
    EXPECT_EQ(spun->rotation[2], 2048);
    blade->GetVehicle()->SetDeployState(1);
    blade->GetVehicle()->SetDeployState(0);
    // Home at a quarter turn a second (1365 units), and no further.
    (void)blade->Update(1.0f);
    EXPECT_EQ(blade->GetMovingParts().GetRotatingAngles()[2], 2048 - 1365);
    (void)blade->Update(1.0f);
    EXPECT_EQ(blade->GetMovingParts().GetRotatingAngles()[2], 0);
}

TEST_F(ClientVehicleDeployTest, AVehicleAtOrBelowTheWaterLineMayNotDeploy) {
    // A 1024-unit map whose first row of 32-unit cells is water at 10 m.
    worldwriter::WaterMapWriter writer(1024, 32);
    worldwriter::WaterMapWriter::Layer layer = writer.DryLayer({10.0f});
    layer.rows[0] = {worldwriter::WaterMapWriter::Run{true, 0, 32}};
    writer.SetFirstLayer(layer);
    const std::vector<uint8_t> bytes = writer.Build();
    ASSERT_TRUE(WaterMap::Get().ReadBytes(bytes.data(), bytes.size()));
    struct DeployDryAgain {
        ~DeployDryAgain() {
            worldwriter::WaterMapWriter dry(1024, 32);
            dry.SetFirstLayer(dry.DryLayer({-1.0f}));
            const std::vector<uint8_t> none = dry.Build();
            (void)WaterMap::Get().ReadBytes(none.data(), none.size());
        }
    } dryAgain;
    DeployChatHud chat;
    game->SetHud(&chat);
    const struct {
        const char* what;
        float height;
    } rows[] = {{"at the water level", 10.0f},
                {"below it", 9.0f},
                {"above it with nothing solid below", 11.0f}};
    uint16_t guid = 40;
    for (const auto& row : rows) {
        chat.lines.clear();
        ClientVehicle* vehicle =
            MakeVehicle("deployer", guid++, Vector3d(16.0f, 16.0f, row.height));
        ASSERT_NE(vehicle, nullptr) << row.what;
        Avatar* driver = SeatPlayer(vehicle, guid++);
        vehicle->RequestDeploy(0);
        EXPECT_TRUE(Requests().empty()) << row.what;
        EXPECT_NE(std::find(chat.lines.begin(), chat.lines.end(), "@nodeploy_water"),
                  chat.lines.end())
            << row.what;
        vehicle->GetVehicle()->RemoveChild(driver);
    }
    game->SetHud(&hud);
}

// A spawn vehicle deploys only while a soldier can step out of one of its
// tubes: each tube's way out (from 2 m up, 4 m outward from the vehicle's
// side) is traced against the world, and with every way blocked the driver
// is told so and nothing is sent.  Folding up is never held back.
TEST_F(ClientVehicleDeployTest, ASpawnVehicleWithEveryTubeBlockedMayNotDeploy) {
    // Walls 5 m to the left (+y) and right of the vehicle's line, facing it.
    engine3d::TriangleSet left, right, both;
    const auto leftWall = [](engine3d::TriangleSet& set) {
        set.AddQuad({-10, 5, 0}, {10, 5, 0}, {10, 5, 10}, {-10, 5, 10});
    };
    const auto rightWall = [](engine3d::TriangleSet& set) {
        set.AddQuad({10, -5, 0}, {-10, -5, 0}, {-10, -5, 10}, {10, -5, 10});
    };
    leftWall(left);
    rightWall(right);
    leftWall(both);
    rightWall(both);
    engine3d::Universe& universe = Engine().GetUniverse();
    struct TubeWorldGone {
        engine3d::Universe& universe;
        ~TubeWorldGone() { universe.SetWorld(nullptr, nullptr, nullptr, nullptr, nullptr); }
    } worldGone{universe};
    const struct {
        const char* what;
        engine3d::TriangleSet* walls;
        int tubes;
        int32_t state;
        bool sent;
    } rows[] = {
        {"open ground", nullptr, 2, 0, true},
        {"the left tube blocked", &left, 2, 0, true},
        {"the right tube blocked", &right, 2, 0, true},
        {"both blocked", &both, 2, 0, false},
        {"a lone tube blocked", &left, 1, 0, false},
        {"no tubes at all", &both, 0, 0, true},
        {"folding up between walls", &both, 2, 3, true},
    };
    uint16_t guid = 100;
    for (const auto& row : rows) {
        host.centerMessages.clear();
        universe.SetWorld("tubes", universe.GetSpherePackFactory(), row.walls, nullptr, nullptr);
        ClientVehicle* ams = MakeVehicle("ams", guid++);
        ASSERT_NE(ams, nullptr) << row.what;
        std::vector<GameObject*> tubes;
        for (int i = 0; i < row.tubes; ++i) {
            GameObject* tube = Make("ams_tube", guid++);
            ASSERT_NE(tube, nullptr);
            ams->GetVehicle()->AddChild(tube, static_cast<uint32_t>(2 + i));
            tubes.push_back(tube);
        }
        ASSERT_EQ(ams->GetVehicle()->GetEquipmentObjects().size(), static_cast<size_t>(row.tubes));
        if (row.tubes > 0) {
            EXPECT_FLOAT_EQ(tubes[0]->GetPosition().y, 3.0f) << row.what;
        }
        ams->GetVehicle()->SetDeployState(row.state);
        Avatar* driver = SeatPlayer(ams, guid++);
        const size_t before = Requests().size();
        ams->RequestDeploy(0);
        EXPECT_EQ(Requests().size(), before + (row.sent ? 1u : 0u)) << row.what;
        EXPECT_EQ(host.centerMessages, row.sent
                                           ? std::vector<std::string>{}
                                           : std::vector<std::string>{"@SpawnTubesBlocked|2000"})
            << row.what;
        ams->GetVehicle()->RemoveChild(driver);
        for (GameObject* tube : tubes) {
            ams->GetVehicle()->RemoveChild(tube);
        }
        // Out of the next row's way.
        ams->GetGameObject()->SetPosition(Vector3d(5000.0f + 100.0f * guid, 5000.0f, 0.0f));
    }
}

// The router glows in its empire's colours while it stands deployed; a
// change of empire while deployed swaps the glow for the new empire's.
TEST_F(ClientVehicleDeployTest, ADeployedRouterGlowsInItsEmpiresColours) {
    // The package's effects by index: the first two pairs of glows.
    ASSERT_TRUE(Engine().ExecuteCommands(
        "ef_begin router_glow_fx\nef_end\nefp_begin tank_mesh\n"
        "efp_effect active_au router_glow_fx\nefp_effect active1_au router_glow_fx\n"
        "efp_effect active_ol router_glow_fx\nefp_effect active1_ol router_glow_fx\n"
        "efp_end\n"));
    ClientVehicle* router = MakeVehicle("router", 40);
    ASSERT_NE(router, nullptr);
    router->GetGameObject()->SetEmpire(0);
    using Fade = std::pair<bool, int32_t>;  // fade in, effect index
    const auto fades = [&] {
        std::vector<Fade> out;
        for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
            const EffectPackageCommand& c = queue.GetCommand(i);
            if (c.kind == EffectPackageCommand::kFadeInEffect ||
                c.kind == EffectPackageCommand::kFadeOutEffect) {
                out.emplace_back(c.kind == EffectPackageCommand::kFadeInEffect, c.index);
            }
        }
        queue.Reset();
        return out;
    };
    queue.Reset();
    router->GetVehicle()->SetDeployState(2);
    EXPECT_TRUE(fades().empty()) << "on its way out: nothing yet";
    EXPECT_FALSE(router->GetStateBits().Test(ClientVehicle::kRouterActive));
    router->GetVehicle()->SetDeployState(3);
    EXPECT_EQ(fades(), (std::vector<Fade>{{true, 0}, {true, 1}}));
    EXPECT_TRUE(router->GetStateBits().Test(ClientVehicle::kRouterActive));
    // Taken over: the old empire's pair goes, the new one's comes.
    router->GetGameObject()->SetEmpire(1);
    EXPECT_EQ(fades(), (std::vector<Fade>{{false, 0}, {false, 1}, {true, 2}, {true, 3}}));
    router->GetVehicle()->SetDeployState(1);
    router->GetVehicle()->SetDeployState(0);
    EXPECT_EQ(fades(), (std::vector<Fade>{{false, 2}, {false, 3}}));
    EXPECT_FALSE(router->GetStateBits().Test(ClientVehicle::kRouterActive));
    // Another kind has no glow to show.
    ClientVehicle* other = MakeVehicle("deployer", 50);
    queue.Reset();
    other->GetVehicle()->SetDeployState(2);
    other->GetVehicle()->SetDeployState(3);
    EXPECT_TRUE(fades().empty());
    EXPECT_FALSE(other->GetStateBits().Test(ClientVehicle::kRouterActive));
}

// Extra meshes whose names hold one of the type's ray-trace substrings stop
// shots while the vehicle is folded up or folding, and let them through on
// the way out and deployed; the others always stop them.
TEST_F(ClientVehicleDeployTest, ShotsMeetTheNamedExtraMeshesOnlyWhileTheVehicleIsFolded) {
    ClientVehicle* vehicle = MakeVehicle("shell_deployer", 40);
    ASSERT_NE(vehicle, nullptr);
    ASSERT_EQ(vehicle->GetMeshes().GetExtraSequences().size(), 2u);
    const auto traced = [&](size_t i) {
        const engine3d::E3DHandle handle = vehicle->GetMeshes().GetExtraSequences()[i];
        const auto* sequence = static_cast<engine3d::MeshSequence*>(handle.record->object);
        return !sequence->HasFlag(engine3d::MeshSequence::kNoRaytrace);
    };
    EXPECT_TRUE(traced(0));
    const struct {
        int32_t state;
        bool crate;
    } rows[] = {{2, false}, {3, false}, {1, true}, {0, true}, {2, false}};
    for (const auto& row : rows) {
        vehicle->GetVehicle()->SetDeployState(row.state);
        EXPECT_EQ(traced(0), row.crate) << row.state;
        EXPECT_TRUE(traced(1)) << row.state;
    }
}

// A surface effect (a hit's glow) reaches the vehicle's extra meshes as
// well as its own mesh.
TEST_F(ClientVehicleDeployTest, ASurfaceEffectReachesTheExtraMeshesToo) {
    (void)Engine().GetThunk()->LocateMaterial(InternName("shell_glow"));
    ClientVehicle* vehicle = MakeVehicle("shell_deployer", 40);
    ASSERT_NE(vehicle, nullptr);
    ASSERT_EQ(vehicle->GetMeshes().GetExtraSequences().size(), 2u);
    const auto glows = [](engine3d::E3DHandle handle) {
        auto* sequence = static_cast<engine3d::MeshSequence*>(handle.record->object);
        return sequence->GetSurfaceEffects().IsRunning(engine3d::SurfaceEffects::kSecondPass);
    };
    vehicle->StartSurfaceEffect(InternName("shell_glow"), 0xFF00FF00u, 0.1f, 0.2f, 0.3f);
    EXPECT_TRUE(glows(vehicle->GetMeshSequence(0)));
    EXPECT_TRUE(glows(vehicle->GetMeshes().GetExtraSequences()[0]));
    EXPECT_TRUE(glows(vehicle->GetMeshes().GetExtraSequences()[1]));
}

// The glow starts once on every mesh: the vehicle's own, an extra mesh that
// carries a deploy part of its own, and a child's mesh that carries one.
TEST_F(ClientVehicleDeployTest, ASurfaceEffectStartsOnceOnEachMeshItReaches) {
    (void)Engine().GetThunk()->LocateMaterial(InternName("shell_glow"));
    ClientVehicle* vehicle = MakeVehicle("gun_part_deployer", 40);
    ASSERT_NE(vehicle, nullptr);
    auto* gun = static_cast<Weapon*>(Make("turning_gun", 42));
    ASSERT_NE(gun, nullptr);
    gun->SetActive(true);
    vehicle->GetVehicle()->AddChild(gun, 2);
    ASSERT_EQ(vehicle->GetMeshes().GetExtraSequences().size(), 1u);
    const engine3d::E3DHandle extra = vehicle->GetMeshes().GetExtraSequences()[0];
    engine3d::E3DHandle gunMesh;
    bool extraHasPart = false;
    for (const auto& part : vehicle->GetMovingParts().GetDeployRecords()) {
        if (part->onChildMesh && !part->onExtraMesh) {
            gunMesh = part->mesh;
        }
        extraHasPart = extraHasPart || (part->onExtraMesh && part->mesh.record == extra.record);
    }
    ASSERT_TRUE(extraHasPart) << "the extra mesh brings its deploy part";
    ASSERT_FALSE(gunMesh.IsNull()) << "the gun brings its deploy part";
    const auto starts = [](engine3d::E3DHandle mesh) {
        return static_cast<engine3d::MeshSequence*>(mesh.record->object)
            ->GetSurfaceEffects()
            .GetSecondPassStarts();
    };
    vehicle->StartSurfaceEffect(InternName("shell_glow"), 0xFF00FF00u, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(starts(vehicle->GetMeshSequence(0)), 1u);
    EXPECT_EQ(starts(extra), 1u);
    EXPECT_EQ(starts(gunMesh), 1u);
}

// A deploy entry naming an extra mesh moves a bone of that mesh: the part
// is made as the mesh is attached, turns in the deploy time with the
// vehicle's own parts, and goes with the extra meshes.
TEST_F(ClientVehicleDeployTest, AnExtraMeshsPartTurnsWithTheDeployAndGoesWithTheMesh) {
    ClientVehicle* vehicle = MakeVehicle("extra_deployer", 40);
    ASSERT_NE(vehicle, nullptr);
    ASSERT_EQ(vehicle->GetMeshes().GetExtraSequences().size(), 1u);
    // The vehicle's turn and slide, then the extra mesh's head.
    ASSERT_EQ(vehicle->GetMovingParts().GetDeployRecords().size(), 3u);
    const VehicleDeployPart& head = *vehicle->GetMovingParts().GetDeployRecords()[2];
    EXPECT_EQ(head.mesh.record, vehicle->GetMeshes().GetExtraSequences()[0].record);
    EXPECT_EQ(head.rotationBone, Engine().GetBoneIndex(vehicle->GetMeshes().GetExtraSequences()[0],
                                                       InternName("Bip01_Head")));
    EXPECT_EQ(head.rotationRates, (std::array<int32_t, 3>{0, 0, 1024}));

    vehicle->GetVehicle()->SetDeployState(2);
    for (int frame = 0; frame < 41; ++frame) {
        (void)vehicle->Update(0.1f);
    }
    EXPECT_EQ(head.angles, (std::array<int32_t, 3>{0, 0, 4096}));

    // A vehicle's own deploy parts stay when a child leaves; the extra
    // mesh's go with the extra meshes.
    vehicle->GetMovingParts().RemoveChildDeployRecords(0);
    EXPECT_EQ(vehicle->GetMovingParts().GetDeployRecords().size(), 3u);
    vehicle->GetMeshes().ReleaseExtraMeshes();
    EXPECT_EQ(vehicle->GetMovingParts().GetDeployRecords().size(), 2u);
}

}  // namespace
