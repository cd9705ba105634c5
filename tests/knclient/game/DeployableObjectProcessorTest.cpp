// The held deployable's placement rules at the camera's aim and the deploy
// request that carries the placement.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Services.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/objects/DeployableObjectProcessor.h"
#include "knclient/messages/UseItemMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneDataManager.h"

using gametest::GameFixture;
using P = DeployableObjectProcessor;

namespace {

// Keeps the keys in the order they are shown, so a test compares the whole list and catches a
// missing, extra or misplaced refusal. Nothing here empties the list: a test that checks several
// steps clears it between them or expects the accumulated sequence.
class DeployHud : public gametest::RecordingHud {
public:
    void ShowLocalizedMessage(const std::string& key, bool echo, float) override {
        messages.push_back(key);
        echoes += echo ? 1 : 0;
    }
    std::vector<std::string> messages;
    int echoes = 0;
};

// Turns outgoing deploy requests into plain values. The message arrives by reference, so its
// fields are copied here and stay readable after the sender is done with it.
class DeployHost : public gametest::RecordingHost {
public:
    struct Deploy {
        uint16_t mWeaponGuid;
        uint32_t mValue1;
        float mPosition[3];
        uint32_t mAngles[3];
    };
    // The opcode is compared before the cast, since it is what says which message type stands
    // behind the reference. The base recorder receives the message in either case, deploy request
    // or not.
    void SendUpstream(NetMessage& message) override {
        if (message.GetOpcode() == DeployObjectMessage::kOpcode) {
            const auto& sent = static_cast<DeployObjectMessage&>(message);
            deploys.push_back({sent.mWeaponGuid,
                               sent.mValue1,
                               {sent.mPosition[0], sent.mPosition[1], sent.mPosition[2]},
                               {sent.mAngles[0], sent.mAngles[1], sent.mAngles[2]}});
        }
        RecordingHost::SendUpstream(message);
    }
    std::vector<Deploy> deploys;
};

// Plays the client side for the processor: a test sets controlBits and domeNear as the answers,
// and reads placementBits and domeAsks to see what the processor told or asked.
class ProcessorDeployObjects : public gametest::RecordingClientObjects {
public:
    bool TestAvatarControlBit(uint32_t bit) override { return controlBits.count(bit) != 0; }
    // Other state bits are dropped. The map holds the last value per object, so switching the bit
    // on and then off reads as false.
    void SetClientStateBit(GameObject& object, uint32_t bit, bool on) override {
        if (bit == DeployableObjectProcessor::kPlacementBit) {
            placementBits[&object] = on;
        }
    }
    // The question has no dome argument, so the object in portSubject is stored with the ask. The
    // answer is the same for whatever point is asked; the test decides it through domeNear.
    bool IsNearForceDome(const Vector3d& point, float reach) override {
        domeAsks.push_back({portSubject, point, reach});
        return domeNear;
    }
    struct DomeAsk {
        GameObject* dome;
        Vector3d point;
        float reach;
    };
    std::set<uint32_t> controlBits;
    std::map<GameObject*, bool> placementBits;
    std::vector<DomeAsk> domeAsks;
    bool domeNear = false;
};

// Gives one answer for the whole world, whatever the point, so a row of the sphere test can switch
// between base ground and open ground without moving the aim.
class ProcessorDeployWorld : public gametest::RecordingWorld {
public:
    bool IsBaseSurface(const Vector3d&) override { return baseSurface; }
    bool baseSurface = false;
};

// A mine type of each sphere-of-influence rule, fired by a weapon of the
// same name with "_gun".
const char* const kSoiMines[][2] = {
    {"soi_none_mine", "odf_soi_none"},
    {"friendly_mine", "odf_soi_friendly"},
    {"enemy_mine", "odf_soi_enemy"},
    {"nobase_mine", "odf_soi_enemy_nobase"},
};

// Builds two records per row, tied by name. The row of friendly_mine gives the weapon
// friendly_mine_gun, whose firemode0_deployed_weapon is friendly_mine, and the mine itself with
// odf_soi_friendly set to true. The mines differ in that one flag, so a different outcome in the
// sphere test comes from the flag. A new row needs a name that no other record uses.
std::vector<gametest::ObjectRecord> SoiRecords() {
    std::vector<gametest::ObjectRecord> records;
    for (const auto& mine : kSoiMines) {
        records.push_back({std::string(mine[0]) + "_gun",
                           {{"type", "weapon"},
                            {"deployable_is_active", "true"},
                            {"deployrange", "10"},
                            {"firemode0_deployed_weapon", mine[0]}}});
        records.push_back({mine[0],
                           {{"type", "he_mine"},
                            {"odf_terrain", "true"},
                            {"odf_outside", "true"},
                            {mine[1], "true"}}});
    }
    return records;
}

// Sets up a player of empire 1 with guid 10 at (100, 100, 0) and an engine whose ray traces are
// scripted. A test holds a weapon, scripts what the aim hits, runs the placement check and then
// reads the recorders.
class DeployableObjectProcessorTest : public GameFixture {
protected:
    // The records come first because the objects made later are built from them by name. The
    // deploy recorders then replace those of the base fixture before the player is set, so they
    // also see what the processor does on getting its player.
    DeployableObjectProcessorTest() {
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"ace",
             {{"type", "weapon"},
              {"deployable_is_active", "true"},
              {"deployrange", "10"},
              {"deploy_time", "400"},
              {"firemode0_deployed_weapon", "he_mine"}}},
            {"spitter",
             {{"type", "weapon"},
              {"deployable_is_active", "true"},
              {"deployrange", "10"},
              {"deploy_time", "2500"},
              {"firemode0_deployed_weapon", "spitfire_turret"}}},
            {"he_mine",
             {{"type", "he_mine"},
              {"odf_terrain", "true"},
              {"odf_outside", "true"},
              {"interference_range", "2"},
              {"interference_range2", "6"}}},
            {"spitfire_turret",
             {{"type", "he_mine"}, {"odf_terrain", "true"}, {"odf_outside", "true"}}},
            {"pad_gun",
             {{"type", "weapon"},
              {"deployable_is_active", "true"},
              {"deployrange", "10"},
              {"firemode0_deployed_weapon", "router_telepad_deployable"}}},
            {"router_telepad_deployable",
             {{"type", "teleport_pad"},
              {"odf_terrain", "true"},
              {"odf_outside", "true"},
              {"radius", "2"}}},
            {"router", {{"type", "vehicle"}, {"canvehiclebedeployed", "true"}}},
            {"dome_gun",
             {{"type", "weapon"},
              {"deployable_is_active", "true"},
              {"deployrange", "10"},
              {"firemode0_deployed_weapon", "dome_mine"}}},
            {"dome_mine",
             {{"type", "he_mine"},
              {"odf_terrain", "true"},
              {"odf_outside", "true"},
              {"forcedomeexternalinterferencerange", "30"}}},
            {"dome", {{"type", "forcedome"}}},
            // Sensors that share an interference group, an AMS of the same
            // group, a mine that keeps others at a distance and one that
            // wants room of its own.
            {"sensor_gun",
             {{"type", "weapon"},
              {"deployable_is_active", "true"},
              {"deployrange", "10"},
              {"firemode0_deployed_weapon", "sensor_a"}}},
            {"sensor_a",
             {{"type", "he_mine"},
              {"odf_terrain", "true"},
              {"odf_outside", "true"},
              {"shared_interference_id", "5"},
              {"shared_interference_range", "20"}}},
            {"sensor_b",
             {{"type", "he_mine"},
              {"shared_interference_id", "5"},
              {"shared_interference_range", "20"}}},
            {"ams",
             {{"type", "vehicle"},
              {"canvehiclebedeployed", "true"},
              {"shared_interference_id", "5"},
              {"shared_interference_range", "20"}}},
            {"keeper_gun",
             {{"type", "weapon"},
              {"deployable_is_active", "true"},
              {"deployrange", "10"},
              {"firemode0_deployed_weapon", "keeper_mine"}}},
            {"keeper_mine",
             {{"type", "he_mine"},
              {"odf_terrain", "true"},
              {"odf_outside", "true"},
              {"deployable_interference_range", "4"}}},
            {"beacon", {{"type", "he_mine"}, {"deployable_interference_range", "3"}}},
        });
        objects.AddRecords(SoiRecords());
        objects.SetEngine(&engine);
        game->SetHud(&deployHud);
        game->SetHost(&deployHost);
        game->SetClientObjects(&deployObjects);
        game->SetWorld(&deployWorld);
        player = MakeActiveAvatar(10, Vector3d(100.0f, 100.0f, 0.0f));
        player->SetEmpire(1);
        // This hands the processor its player; without it there would be no held object to follow
        // and nothing to place.
        game->SetPlayerObject(player, 0, 0);
        deployables = game->GetDeployables();
    }
    // The recorders and the engine are members of this class and are destroyed before the base
    // destructor runs. The game and the registry outlive them, so the base fixture's recorders go
    // back in first. The engine is detached last, after the reset and the frame have dealt with
    // the remaining objects.
    ~DeployableObjectProcessorTest() override {
        game->SetHud(&hud);
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
        game->SetWorld(&world);
        objects.Reset();
        objects.ProcessFrame();
        objects.SetEngine(nullptr);
    }

    // The type must be one whose record says weapon, because the cast is unchecked. The weapon
    // becomes the player's child before it becomes the held object, and the processor picks it up
    // as its item from that last step.
    Weapon* Hold(const char* type, uint16_t guid) {
        auto* weapon = static_cast<Weapon*>(objects.Create(type, guid));
        EXPECT_NE(weapon, nullptr);
        player->AddChild(weapon, 0);
        player->SetHeldObject(weapon);
        return weapon;
    }
    // Puts a mine of the player's own empire in place, so it counts for interference. Empire and
    // position are set before the mine turns active.
    GameObject* PutMine(uint16_t guid, const Vector3d& at) {
        GameObject* mine = objects.Create("he_mine", guid);
        EXPECT_NE(mine, nullptr);
        mine->SetEmpire(1);
        mine->SetPosition(at);
        mine->SetActive(true);
        return mine;
    }
    // The camera 2 units up, looking along +x; the ray hits the ground at
    // `hit` with the normal given.
    bool AimAt(const Vector3d& hit, const Vector3d& normal) {
        // Scripts one answer for one trace. A ray without a scripted answer misses, and an answer
        // that is not used up waits for the next trace, so scripts and traces have to stay in
        // step. The scripted hit need not lie on the ray.
        engine.ScriptRayTrace(objtest::ScriptedEngine::MakeHit(hit, normal));
        return deployables->CheckPlacement(Vector3d(100.0f, 100.0f, 2.0f),
                                           Vector3d(1.0f, 0.0f, 0.0f));
    }

    // An object of the type at the point, of the player's empire.
    GameObject* PutAt(const char* type, uint16_t guid, const Vector3d& at) {
        // A caller that needs another side overrides the empire on the returned object afterwards.
        // The guid must be free, as objects stay registered until they are destroyed.
        GameObject* object = objects.Create(type, guid);
        EXPECT_NE(object, nullptr);
        object->SetEmpire(1);
        object->SetPosition(at);
        object->SetActive(true);
        return object;
    }
    // The standard good aim: level ground 8 units ahead of the player, inside the deploy range of
    // 10 that the weapon records share. Tests that use it change one thing around it and see
    // whether the placement still holds.
    bool AimAtGround() { return AimAt(Vector3d(108.0f, 100.0f, 0.0f), Vector3d(0.0f, 0.0f, 1.0f)); }

    objtest::ScriptedEngine engine;
    DeployHud deployHud;
    DeployHost deployHost;
    ProcessorDeployObjects deployObjects;
    ProcessorDeployWorld deployWorld;
    // A plain pointer to an object of the registry. The sphere test assigns it anew after its map
    // load, and Hold works on whichever avatar it names at that time.
    Avatar* player = nullptr;
    DeployableObjectProcessor* deployables = nullptr;
};

TEST_F(DeployableObjectProcessorTest, AimsTwelveUnitsAheadForRangeTenAndKeepsTheHit) {
    Hold("ace", 20);
    ASSERT_TRUE(AimAt(Vector3d(108.0f, 100.0f, 0.0f), Vector3d(0.0f, 0.0f, 1.0f)));
    ASSERT_EQ(engine.immediate.size(), 1u);
    // The ray runs 2 units past the deploy range: camera x 100 plus range 10 plus 2 gives 112. It
    // stays at the camera's height of 2 because the look direction is level.
    EXPECT_FLOAT_EQ(engine.immediate[0].end.x, 112.0f);
    EXPECT_FLOAT_EQ(engine.immediate[0].end.z, 2.0f);
    // This is the player's guid. The camera stands at the avatar, so a ray that did not ignore it
    // could end at the player's own body.
    EXPECT_EQ(engine.immediate[0].ignoreId, 10u);
    EXPECT_TRUE(deployables->IsPlacementValid());
    EXPECT_FLOAT_EQ(deployables->GetPlacementPosition().x, 108.0f);
    // Straight up: pitch a quarter turn.
    EXPECT_EQ(deployables->GetPlacementOrientation()[1], 4096);
}

TEST_F(DeployableObjectProcessorTest, NothingHeldOrAMissPlacesNothingSilently) {
    EXPECT_FALSE(
        deployables->CheckPlacement(Vector3d(100.0f, 100.0f, 2.0f), Vector3d(1.0f, 0.0f, 0.0f)));
    // With nothing held the check gives up before it traces. The second half holds the weapon but
    // scripts no hit, so there the ray is cast and misses; neither case says anything on the HUD.
    EXPECT_TRUE(engine.immediate.empty());
    Hold("ace", 20);
    EXPECT_FALSE(
        deployables->CheckPlacement(Vector3d(100.0f, 100.0f, 2.0f), Vector3d(1.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(deployables->IsPlacementValid());
    EXPECT_TRUE(deployHud.messages.empty());
}

TEST_F(DeployableObjectProcessorTest, SurfaceClassesByNormal) {
    struct Case {
        float nz;
        uint32_t surface;
        const char* refusal;
    };
    const Case cases[] = {
        {0.79f, 0u, "@UnableToDeployGroundTooSteep"},
        {0.8f, 0x1u, ""},
        {1.0f, 0x1u, ""},
        {0.3f, 0x4u, ""},
        {0.0f, 0x4u, ""},
        {-0.39f, 0x4u, ""},
        {-0.81f, 0x8u, ""},
        {-0.5f, 0u, ""},
    };
    for (const Case& c : cases) {
        // The text is an output that the silent cases leave untouched, so it starts empty for each
        // row.
        std::string refusal;
        EXPECT_EQ(P::SurfaceClass(c.nz, refusal), c.surface) << c.nz;
        EXPECT_EQ(refusal, c.refusal) << c.nz;
    }
}

TEST_F(DeployableObjectProcessorTest, SteepGroundIsRefusedOnTheHudOnly) {
    Hold("ace", 20);
    const float nz = 0.79f;
    // Keeps the normal at length 1: with nz 0.79, nx is about 0.613.
    const float nx = std::sqrt(1.0f - nz * nz);
    EXPECT_FALSE(AimAt(Vector3d(108.0f, 100.0f, 0.0f), Vector3d(nx, 0.0f, nz)));
    ASSERT_EQ(deployHud.messages, std::vector<std::string>{"@UnableToDeployGroundTooSteep"});
    EXPECT_EQ(deployHud.echoes, 0);
    // A wall is no refusal: the mine simply cannot go there.
    deployHud.messages.clear();
    EXPECT_FALSE(AimAt(Vector3d(108.0f, 100.0f, 0.0f), Vector3d(-1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(deployHud.messages.empty());
}

// The he_mine type has an inner range of 2 and an outer range of 6. Both mines stand 4 units from
// the point, outside the inner range and inside the outer one. One such mine is tolerated; the
// second causes the refusal.
TEST_F(DeployableObjectProcessorTest, SecondMineWithinTheOuterRangeInterferes) {
    Hold("ace", 20);
    const Vector3d at(108.0f, 100.0f, 0.0f);
    const Vector3d up(0.0f, 0.0f, 1.0f);
    PutMine(30, Vector3d(108.0f, 104.0f, 0.0f));
    EXPECT_TRUE(AimAt(at, up));
    PutMine(31, Vector3d(108.0f, 96.0f, 0.0f));
    EXPECT_FALSE(AimAt(at, up));
    EXPECT_EQ(deployHud.messages, std::vector<std::string>{"@DeployObjectInterference"});
}

TEST_F(DeployableObjectProcessorTest, OneMineWithinTheInnerRangeInterferes) {
    Hold("ace", 20);
    // The mine is 1.5 units from the point, below the inner range of 2, where a single one is
    // enough to refuse.
    PutMine(30, Vector3d(109.5f, 100.0f, 0.0f));
    EXPECT_FALSE(AimAt(Vector3d(108.0f, 100.0f, 0.0f), Vector3d(0.0f, 0.0f, 1.0f)));
    EXPECT_EQ(deployHud.messages, std::vector<std::string>{"@DeployObjectInterference"});
}

// Interference counts the objects of the player's side: his empire, or the
// privileged while he is privileged; an AMS of the same group only once it
// stands deployed. Keeping clear applies only to the objects that keep
// others at a distance (their deployable interference range).
TEST_F(DeployableObjectProcessorTest, InterferenceCountsThePlayersSideAndKeepingClearTheKeepers) {
    struct Row {
        const char* gun;
        const char* other;
        float distance;
        int32_t empire;
        bool privileged;  // the other and the player
        int32_t deployState;
        const char* refusal;  // null: placed
    };
    // The sensor rows stand 10 units apart with a shared range of 20, so side and deploy state
    // decide, not distance. In the keeper rows the he_mine at 3 has no deployable interference
    // range and is ignored. The beacon asks for 3 and the keeper for 4: at 3.5 the keeper's 4
    // refuses, and at 5 the mine is placed, so the two ranges are not added up to 7. The beacon is
    // of empire 2, so keeping clear does not look at sides.
    const Row rows[] = {
        {"sensor_gun", "sensor_b", 10.0f, 1, false, 0, "@DeployObjectInterference"},
        {"sensor_gun", "sensor_b", 10.0f, 2, false, 0, nullptr},
        {"sensor_gun", "sensor_b", 10.0f, 2, true, 0, "@DeployObjectInterference"},
        {"sensor_gun", "ams", 10.0f, 1, false, 0, nullptr},
        {"sensor_gun", "ams", 10.0f, 1, false, 3, "@DeployObjectInterference"},
        {"keeper_gun", "he_mine", 3.0f, 1, false, 0, nullptr},
        {"keeper_gun", "beacon", 5.0f, 2, false, 0, nullptr},
        {"keeper_gun", "beacon", 3.5f, 2, false, 0, "@DeployTooCloseToAnObject"},
    };
    // Two guids go to each row, one for the gun and one for the other object. They keep counting
    // up because the earlier rows' objects are still registered.
    uint16_t guid = 60;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.gun) + " " + row.other + " " + std::to_string(row.distance));
        Weapon* gun = Hold(row.gun, guid++);
        GameObject* other = PutAt(row.other, guid++, Vector3d(108.0f, 100.0f + row.distance, 0.0f));
        other->SetEmpire(row.empire);
        // The privileged stand outside every empire.
        other->SetPrivileged(row.privileged);
        player->SetPrivileged(row.privileged);
        // Only vehicles have a deploy state; the cast gives null for the sensors and mines, and
        // their rows skip this. State 3 is the one in which the AMS counts as deployed.
        if (auto* vehicle = As<Vehicle>(other)) {
            vehicle->SetDeployState(row.deployState);
        }
        deployHud.messages.clear();
        EXPECT_EQ(AimAtGround(), row.refusal == nullptr);
        if (row.refusal != nullptr) {
            EXPECT_EQ(deployHud.messages, std::vector<std::string>{row.refusal});
        }
        // The object is moved out of reach instead of destroyed, so it cannot interfere in the
        // next row. The player's side is then restored, as a privileged row would otherwise change
        // the result of the rows after it, and the gun is taken off to make room for the next one.
        other->SetPosition(Vector3d(5000.0f, 5000.0f, 0.0f));
        player->SetPrivileged(false);
        player->SetEmpire(1);
        player->RemoveChild(gun);
    }
}

TEST_F(DeployableObjectProcessorTest, SpawnTubeZone) {
    P::TubeZone tube;
    tube.position = Vector3d(50.0f, 50.0f, 10.0f);
    tube.yaw = 0;  // facing +x
    tube.radius = 1.0f;
    // The band is relative to the tube's position: at z 10 it reaches from 9 to 13, which is why
    // the points at 13.5 and 8.5 are free.
    tube.zMin = -1.0f;
    tube.zMax = 3.0f;
    struct Case {
        Vector3d point;
        const char* key;
    };
    // With radius 1 the zone ends at 2.2. In front of the tube, 1.6 units still count as inside,
    // 2.0 blocks the exit and 2.3 is free. The facing matters for blocking: 2 units behind or
    // beside the tube are free. The first point is also beside the tube, but only 0.5 units away,
    // and counts as inside.
    const Case cases[] = {
        {Vector3d(50.0f, 50.5f, 10.0f), "@CannotDeployMotionSensor_InsideSpawnTube"},
        {Vector3d(51.6f, 50.0f, 10.0f), "@CannotDeployMotionSensor_InsideSpawnTube"},
        {Vector3d(52.0f, 50.0f, 10.0f), "@CannotDeployMotionSensor_BlocksSpawnTube"},
        {Vector3d(48.0f, 50.0f, 10.0f), ""},  // behind the tube
        {Vector3d(50.0f, 52.0f, 10.0f), ""},  // beside, 90 degrees off its facing
        {Vector3d(52.3f, 50.0f, 10.0f), ""},  // beyond radius + 1.2
        {Vector3d(50.0f, 50.5f, 13.5f), ""},  // above the band
        {Vector3d(50.0f, 50.5f, 8.5f), ""},   // below the band
    };
    for (const Case& c : cases) {
        EXPECT_EQ(P::TestSpawnTube(tube, c.point), c.key) << c.point.x << "," << c.point.y;
    }
}

TEST_F(DeployableObjectProcessorTest, DeploySendsThePlacementWithAtLeastOneSecond) {
    // Requests go out only while the offline bit is clear.
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    Weapon* ace = Hold("ace", 20);
    ASSERT_TRUE(AimAt(Vector3d(108.0f, 100.0f, 0.0f), Vector3d(0.0f, 0.0f, 1.0f)));
    uint32_t delay = 0;
    ASSERT_TRUE(deployables->Deploy(*ace, delay));
    // The record's deploy time of 400 is raised to the minimum of 1000. The same value goes back
    // to the caller and into the request, so both sides wait equally long.
    EXPECT_EQ(delay, 1000u);
    ASSERT_EQ(deployHost.deploys.size(), 1u);
    EXPECT_EQ(deployHost.deploys[0].mWeaponGuid, 20);
    EXPECT_FLOAT_EQ(deployHost.deploys[0].mPosition[0], 108.0f);
    EXPECT_EQ(deployHost.deploys[0].mValue1, 1000u);
    // Deploying uses the placement up; another deploy needs a new check first.
    EXPECT_FALSE(deployables->IsPlacementValid());
}

TEST_F(DeployableObjectProcessorTest, SpitfireFacesThePlayerAndLocalModeSendsNothing) {
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    player->SetOrientation(0, 0, 1000);
    Weapon* spitter = Hold("spitter", 21);
    ASSERT_TRUE(AimAt(Vector3d(108.0f, 100.0f, 0.0f), Vector3d(0.0f, 0.0f, 1.0f)));
    uint32_t delay = 0;
    ASSERT_TRUE(deployables->Deploy(*spitter, delay));
    // The record's 2500 is above the minimum of 1000 and passes unchanged.
    EXPECT_EQ(delay, 2500u);
    ASSERT_EQ(deployHost.deploys.size(), 1u);
    // A full turn is 16384 units, so 8192 is half a turn: the player's yaw of 1000 becomes 9192,
    // which points back at the player.
    EXPECT_EQ(deployHost.deploys[0].mAngles[2], 1000u + 8192u);

    game->SetStateBit(KorvaneGame::kBitOffline, true);
    // The first deploy used up its placement, so the aim is taken again. Offline the deploy still
    // succeeds, but the number of requests stays at 1.
    ASSERT_TRUE(AimAt(Vector3d(108.0f, 100.0f, 0.0f), Vector3d(0.0f, 0.0f, 1.0f)));
    ASSERT_TRUE(deployables->Deploy(*spitter, delay));
    EXPECT_EQ(deployHost.deploys.size(), 1u);
}

TEST_F(DeployableObjectProcessorTest, AWeaponOnTheGroundDoesNotDeploy) {
    // The weapon is created but given to no avatar, and that alone must keep it from deploying.
    auto* loose = static_cast<Weapon*>(objects.Create("ace", 22));
    ASSERT_NE(loose, nullptr);
    uint32_t delay = 0;
    EXPECT_FALSE(deployables->Deploy(*loose, delay));
    EXPECT_TRUE(deployHost.deploys.empty());
}

TEST_F(DeployableObjectProcessorTest, TheHeldDeployableIsFollowedThroughItsNotifications) {
    EXPECT_EQ(deployables->GetPlayer(), player);
    EXPECT_EQ(deployables->GetItem(), nullptr);
    Weapon* ace = Hold("ace", 20);
    // No placement check has run yet: the processor learns of the item from the change of the held
    // object.
    EXPECT_EQ(deployables->GetItem(), ace);
    ASSERT_TRUE(AimAtGround());
    EXPECT_TRUE(deployObjects.placementBits[ace]);
    // Another fire mode may place another type: checked afresh.
    ace->SendMessage(Weapon_FireModeChanged);
    // The placement is dropped although the same weapon stays in hand, so an old position cannot
    // be used for a different type.
    EXPECT_FALSE(deployables->IsPlacementValid());
    // Holstered it is no longer the item, and its preview bit goes.
    ASSERT_TRUE(AimAtGround());
    player->SetHeldObject(nullptr);
    EXPECT_EQ(deployables->GetItem(), nullptr);
    EXPECT_FALSE(deployables->IsPlacementValid());
    EXPECT_FALSE(deployObjects.placementBits[ace]);
    // Drawn again it is the item again.
    player->SetHeldObject(ace);
    EXPECT_EQ(deployables->GetItem(), ace);
    // The item going away is forgotten; so is the player.
    objects.DestroyGameObject(ace, true);
    objects.ProcessFrame();
    EXPECT_EQ(deployables->GetItem(), nullptr);
    // A new player is followed, with what it holds.
    Avatar* next = MakeActiveAvatar(11, Vector3d(100.0f, 100.0f, 0.0f));
    Weapon* other = static_cast<Weapon*>(objects.Create("ace", 21));
    ASSERT_NE(other, nullptr);
    // The avatar takes the weapon in hand before it becomes the player, so the processor gets no
    // notice of that change. It has to read the held object at the moment the player is set.
    next->AddChild(other, 0);
    next->SetHeldObject(other);
    game->SetPlayerObject(next, 0, 0);
    EXPECT_EQ(deployables->GetPlayer(), next);
    EXPECT_EQ(deployables->GetItem(), other);
    // The world reset drops the player until the session sets one again.
    game->SetPlayerObject(player, 0, 0);
    EXPECT_EQ(deployables->GetPlayer(), player);
    deployables->Release();
    EXPECT_EQ(deployables->GetPlayer(), nullptr);
}

TEST_F(DeployableObjectProcessorTest, AKeptAvatarOrASurfaceWithoutMaterialPlacesNothingSilently) {
    Hold("ace", 20);
    struct Case {
        const char* what;
        bool avatarFlag;
        bool controlBit;
        bool noMaterial;
    };
    // Each row turns on a single obstacle, so each one is shown to be enough by itself. The hit is
    // otherwise the same good ground that AimAtGround uses.
    const Case cases[] = {
        {"the avatar's flag 12", true, false, false},
        {"the client's control bit 35", false, true, false},
        {"a hit without material", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->AssignAvatarFlag(P::kNoDeployAvatarFlag, c.avatarFlag);
        deployObjects.controlBits.clear();
        if (c.controlBit) {
            deployObjects.controlBits.insert(P::kNoDeployControlBit);
        }
        RayTraceHit hit = objtest::ScriptedEngine::MakeHit(Vector3d(108.0f, 100.0f, 0.0f),
                                                           Vector3d(0.0f, 0.0f, 1.0f));
        hit.noMaterial = c.noMaterial;
        engine.ScriptRayTrace(hit);
        EXPECT_FALSE(deployables->CheckPlacement(Vector3d(100.0f, 100.0f, 2.0f),
                                                 Vector3d(1.0f, 0.0f, 0.0f)));
        // A check that refuses before tracing would leave its scripted hit behind, and that hit
        // would then answer the next row's trace.
        engine.answers.clear();
    }
    EXPECT_TRUE(deployHud.messages.empty());
    player->AssignAvatarFlag(P::kNoDeployAvatarFlag, false);
    deployObjects.controlBits.clear();
    // The counter-check: with all three obstacles gone the same aim places, so the refusals above
    // came from them and not from the setup.
    EXPECT_TRUE(AimAtGround());
}

TEST_F(DeployableObjectProcessorTest, ATelepadNeedsItsRouterAndRoomAboveIt) {
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    Weapon* gun = Hold("pad_gun", 20);
    // No router linked.
    EXPECT_FALSE(AimAtGround());
    // The router stands at x 500 and the player at 100. It is then moved to 120 units away and
    // deployed, which is near enough to link and beyond the 25 units that count as too close.
    auto* router = static_cast<Vehicle*>(PutAt("router", 40, Vector3d(500.0f, 100.0f, 0.0f)));
    ASSERT_NE(router, nullptr);
    gun->SetLinkedObject(router);
    // 400 units away.
    EXPECT_FALSE(AimAtGround());
    router->SetPosition(Vector3d(100.0f, 220.0f, 0.0f));
    router->SetDeployState(3);
    ASSERT_TRUE(AimAtGround());
    // Something above the pad's radius blocks it (the second trace, along
    // the surface normal up to the type's radius 2).
    engine.ScriptRayTrace(objtest::ScriptedEngine::MakeHit(Vector3d(108.0f, 100.0f, 0.0f),
                                                           Vector3d(0.0f, 0.0f, 1.0f)));
    // The answers are used in order: the first is the ground under the aim, the second the
    // obstacle at 1.5, below the pad's radius of 2.
    engine.ScriptRayTrace(objtest::ScriptedEngine::MakeHit(Vector3d(108.0f, 100.0f, 1.5f),
                                                           Vector3d(0.0f, 0.0f, -1.0f)));
    EXPECT_FALSE(
        deployables->CheckPlacement(Vector3d(100.0f, 100.0f, 2.0f), Vector3d(1.0f, 0.0f, 0.0f)));
    ASSERT_GE(engine.immediate.size(), 2u);
    const auto& above = engine.immediate.back();
    // The upward ray starts 0.01 above the surface, so it does not hit the very ground the pad
    // stands on, and ends at the radius of 2.
    EXPECT_FLOAT_EQ(above.start.z, 0.01f);
    EXPECT_FLOAT_EQ(above.end.z, 2.0f);
    // A deployed router within 25 units of the player.
    router->SetPosition(Vector3d(100.0f, 120.0f, 0.0f));
    EXPECT_FALSE(AimAtGround());
    // The router goes back to its good distance, so the refusal that follows can come only from
    // the other pad, which is 100 units from the player.
    router->SetPosition(Vector3d(100.0f, 220.0f, 0.0f));
    // Another pad of the empire within 150 units.
    PutAt("router_telepad_deployable", 41, Vector3d(100.0f, 200.0f, 0.0f));
    EXPECT_FALSE(AimAtGround());
    // The list was not cleared in between, so it holds one message for each of the five refusals
    // in the order they happened; the successful placement added none.
    EXPECT_EQ(deployHud.messages,
              (std::vector<std::string>{
                  "@Telepad_NoDeploy_RouterLost", "@Telepad_NoDeploy_RouterOutOfRange",
                  "@Telepad_NoDeploy_PositionBlocked", "@Telepad_NoDeploy_Router_TooClose",
                  "@Telepad_NoDeploy_Telepad"}));
    // Without a server only the surroundings count.
    deployHud.messages.clear();
    // Without a link the online check would report the router as lost. Offline the router is not
    // asked for, and the pad left from the step before still refuses.
    gun->SetLinkedObject(nullptr);
    game->SetStateBit(KorvaneGame::kBitOffline, true);
    EXPECT_FALSE(AimAtGround());
    EXPECT_EQ(deployHud.messages, std::vector<std::string>{"@Telepad_NoDeploy_Telepad"});
}

class InfluenceZones : public ZoneDataManager {};

TEST_F(DeployableObjectProcessorTest, SpheresOfInfluenceWhileTheWorldIsConnected) {
    InfluenceZones zones;
    // Declared after the zones, so at the end of the test the service is withdrawn before the
    // object behind it is destroyed.
    ScopedService<ZoneDataManager> scopedZones{&zones};
    ASSERT_TRUE(zones.Initialize(nullptr));
    // The map load starts the world afresh: the player comes after it.
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("map01", "z1", 40000, 100, 1, -1));
    player = MakeActiveAvatar(10, Vector3d(100.0f, 100.0f, 0.0f));
    player->SetEmpire(1);
    game->SetPlayerObject(player, 0, 0);
    // Not connected: no sphere matters.
    Weapon* held = Hold("ace", 20);
    EXPECT_TRUE(AimAtGround());
    deployHost.worldConnected = true;
    struct Case {
        const char* gun;
        int32_t buildingEmpire;  // -1: no building
        bool baseSurface;
        const char* refusal;  // "" places
    };
    // The rows without a building must come first, because no later step takes a building away.
    // The he_mine of the ace has no sphere flag: it is refused outside a sphere, in one of its own
    // empire 1 and in one of the hostile empire 2, but placed in one of empire 3, which counts as
    // neither. The last two rows differ only in the base surface.
    const Case cases[] = {
        {"ace", -1, false, "@UnableToDeployOutsideSOI"},
        {"soi_none_mine_gun", -1, false, ""},
        {"ace", 3, false, ""},
        {"ace", 1, false, "@UnableToDeployInFriendlySOI"},
        {"friendly_mine_gun", 1, false, ""},
        {"ace", 2, false, "@UnableToDeployInEnemySOI"},
        {"enemy_mine_gun", 2, false, ""},
        {"nobase_mine_gun", 2, true, "@UnableToDeployInEnemyBase"},
        {"nobase_mine_gun", 2, false, ""},
    };
    uint16_t guid = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gun) + " by a building of empire " +
                     std::to_string(c.buildingEmpire));
        if (c.buildingEmpire >= 0) {
            // Radius 10 round the placement's point.
            ZoneBuildingInfo* building =
                zones.AddGenericBuildingInformation(1, 900, 1, 104.0f, 100.0f, 0.0f);
            ASSERT_NE(building, nullptr);
            building->SetEmpire(c.buildingEmpire);
        }
        deployWorld.baseSurface = c.baseSurface;
        // The hand is emptied and the old weapon destroyed before the next is held, so no row
        // inherits an item or a placement from the one before.
        player->SetHeldObject(nullptr);
        objects.DestroyGameObject(held, true);
        objects.ProcessFrame();
        held = Hold(c.gun, guid++);
        deployHud.messages.clear();
        const bool placed = AimAtGround();
        EXPECT_EQ(placed, *c.refusal == '\0');
        EXPECT_EQ(deployHud.messages, *c.refusal == '\0' ? std::vector<std::string>{}
                                                         : std::vector<std::string>{c.refusal});
    }
}

TEST_F(DeployableObjectProcessorTest, TheDomeItselfSaysWhetherThePointIsTooNearIt) {
    // The dome's centre 20 units from the point: its shell may be anywhere,
    // so the dome answers, by its ray, whether the point lies within reach.
    PutAt("dome", 40, Vector3d(128.0f, 100.0f, 0.0f));
    Hold("dome_gun", 20);
    EXPECT_TRUE(AimAtGround()) << "the dome finds the point beyond its reach";
    // One dome stands in the world, and the check asks it once. Its centre is 20 units from the
    // point and the type's range is 30, yet the mine was placed, so the distance to the centre
    // does not decide.
    ASSERT_EQ(deployObjects.domeAsks.size(), 1u);
    EXPECT_FLOAT_EQ(deployObjects.domeAsks[0].point.x, 108.0f);
    EXPECT_FLOAT_EQ(deployObjects.domeAsks[0].reach, 30.0f);

    // Only the dome's answer changes here; point, weapon and dome stay as they were.
    deployObjects.domeNear = true;
    EXPECT_FALSE(AimAtGround());
    EXPECT_EQ(deployHud.messages, std::vector<std::string>{"@UnableToDeployNearForceDome"});
}

}  // namespace
