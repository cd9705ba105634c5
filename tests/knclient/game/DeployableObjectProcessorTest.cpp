// The held deployable's placement rules at the camera's aim and the deploy
// request that carries the placement.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "knclient/game/DeployableObjectProcessor.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/UseItemMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/weapons/Weapon.h"

using gametest::GameFixture;
using P = DeployableObjectProcessor;

namespace {

class DeployHud : public gametest::RecordingHud {
public:
    void ShowLocalizedMessage(const std::string& key, bool echo, float) override {
        messages.push_back(key);
        echoes += echo ? 1 : 0;
    }
    std::vector<std::string> messages;
    int echoes = 0;
};

class DeployHost : public gametest::RecordingHost {
public:
    struct Deploy {
        uint16_t mWeaponGuid;
        uint32_t mValue1;
        float mPosition[3];
        uint32_t mAngles[3];
    };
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

class DeployableObjectProcessorTest : public GameFixture {
protected:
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
        });
        objects.SetEngine(&engine);
        game->SetHud(&deployHud);
        game->SetHost(&deployHost);
        player = MakeActiveAvatar(10, Vector3d(100.0f, 100.0f, 0.0f));
        player->SetEmpire(1);
        game->SetPlayerObject(player, 0, 0);
        deployables = game->GetDeployables();
    }
    ~DeployableObjectProcessorTest() override {
        game->SetHud(&hud);
        game->SetHost(&host);
        objects.Reset();
        objects.ProcessFrame();
        objects.SetEngine(nullptr);
    }

    Weapon* Hold(const char* type, uint16_t guid) {
        auto* weapon = static_cast<Weapon*>(objects.Create(type, guid));
        EXPECT_NE(weapon, nullptr);
        player->AddChild(weapon, 0);
        player->SetHeldObject(weapon);
        return weapon;
    }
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
        engine.ScriptRayTrace(objtest::ScriptedEngine::MakeHit(hit, normal));
        return deployables->CheckPlacement(Vector3d(100.0f, 100.0f, 2.0f),
                                           Vector3d(1.0f, 0.0f, 0.0f));
    }

    objtest::ScriptedEngine engine;
    DeployHud deployHud;
    DeployHost deployHost;
    Avatar* player = nullptr;
    DeployableObjectProcessor* deployables = nullptr;
};

TEST_F(DeployableObjectProcessorTest, AimsTwelveUnitsAheadForRangeTenAndKeepsTheHit) {
    Hold("ace", 20);
    ASSERT_TRUE(AimAt(Vector3d(108.0f, 100.0f, 0.0f), Vector3d(0.0f, 0.0f, 1.0f)));
    ASSERT_EQ(engine.immediate.size(), 1u);
    EXPECT_FLOAT_EQ(engine.immediate[0].end.x, 112.0f);
    EXPECT_FLOAT_EQ(engine.immediate[0].end.z, 2.0f);
    EXPECT_EQ(engine.immediate[0].ignoreId, 10u);
    EXPECT_TRUE(deployables->IsPlacementValid());
    EXPECT_FLOAT_EQ(deployables->GetPlacementPosition().x, 108.0f);
    // Straight up: pitch a quarter turn.
    EXPECT_EQ(deployables->GetPlacementOrientation()[1], 4096);
}

TEST_F(DeployableObjectProcessorTest, NothingHeldOrAMissPlacesNothingSilently) {
    EXPECT_FALSE(
        deployables->CheckPlacement(Vector3d(100.0f, 100.0f, 2.0f), Vector3d(1.0f, 0.0f, 0.0f)));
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
        std::string refusal;
        EXPECT_EQ(P::SurfaceClass(c.nz, refusal), c.surface) << c.nz;
        EXPECT_EQ(refusal, c.refusal) << c.nz;
    }
}

TEST_F(DeployableObjectProcessorTest, SteepGroundIsRefusedOnTheHudOnly) {
    Hold("ace", 20);
    const float nz = 0.79f;
    const float nx = std::sqrt(1.0f - nz * nz);
    EXPECT_FALSE(AimAt(Vector3d(108.0f, 100.0f, 0.0f), Vector3d(nx, 0.0f, nz)));
    ASSERT_EQ(deployHud.messages, std::vector<std::string>{"@UnableToDeployGroundTooSteep"});
    EXPECT_EQ(deployHud.echoes, 0);
    // A wall is no refusal: the mine simply cannot go there.
    deployHud.messages.clear();
    EXPECT_FALSE(AimAt(Vector3d(108.0f, 100.0f, 0.0f), Vector3d(-1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(deployHud.messages.empty());
}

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
    PutMine(30, Vector3d(109.5f, 100.0f, 0.0f));
    EXPECT_FALSE(AimAt(Vector3d(108.0f, 100.0f, 0.0f), Vector3d(0.0f, 0.0f, 1.0f)));
    EXPECT_EQ(deployHud.messages, std::vector<std::string>{"@DeployObjectInterference"});
}

TEST_F(DeployableObjectProcessorTest, SpawnTubeZone) {
    P::TubeZone tube;
    tube.position = Vector3d(50.0f, 50.0f, 10.0f);
    tube.yaw = 0;  // facing +x
    tube.radius = 1.0f;
    tube.zMin = -1.0f;
    tube.zMax = 3.0f;
    struct Case {
        Vector3d point;
        const char* key;
    };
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
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    Weapon* ace = Hold("ace", 20);
    ASSERT_TRUE(AimAt(Vector3d(108.0f, 100.0f, 0.0f), Vector3d(0.0f, 0.0f, 1.0f)));
    uint32_t delay = 0;
    ASSERT_TRUE(deployables->Deploy(*ace, delay));
    EXPECT_EQ(delay, 1000u);
    ASSERT_EQ(deployHost.deploys.size(), 1u);
    EXPECT_EQ(deployHost.deploys[0].mWeaponGuid, 20);
    EXPECT_FLOAT_EQ(deployHost.deploys[0].mPosition[0], 108.0f);
    EXPECT_EQ(deployHost.deploys[0].mValue1, 1000u);
    EXPECT_FALSE(deployables->IsPlacementValid());
}

TEST_F(DeployableObjectProcessorTest, SpitfireFacesThePlayerAndLocalModeSendsNothing) {
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    player->SetOrientation(0, 0, 1000);
    Weapon* spitter = Hold("spitter", 21);
    ASSERT_TRUE(AimAt(Vector3d(108.0f, 100.0f, 0.0f), Vector3d(0.0f, 0.0f, 1.0f)));
    uint32_t delay = 0;
    ASSERT_TRUE(deployables->Deploy(*spitter, delay));
    EXPECT_EQ(delay, 2500u);
    ASSERT_EQ(deployHost.deploys.size(), 1u);
    EXPECT_EQ(deployHost.deploys[0].mAngles[2], 1000u + 8192u);

    game->SetStateBit(KorvaneGame::kBitOffline, true);
    ASSERT_TRUE(AimAt(Vector3d(108.0f, 100.0f, 0.0f), Vector3d(0.0f, 0.0f, 1.0f)));
    ASSERT_TRUE(deployables->Deploy(*spitter, delay));
    EXPECT_EQ(deployHost.deploys.size(), 1u);
}

TEST_F(DeployableObjectProcessorTest, AWeaponOnTheGroundDoesNotDeploy) {
    auto* loose = static_cast<Weapon*>(objects.Create("ace", 22));
    ASSERT_NE(loose, nullptr);
    uint32_t delay = 0;
    EXPECT_FALSE(deployables->Deploy(*loose, delay));
    EXPECT_TRUE(deployHost.deploys.empty());
}

}  // namespace
