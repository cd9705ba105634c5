// The player's surroundings on a whole headless engine: the session's own
// object manager over the engine's world, ground of our own triangles and
// the engine's spatial search.  The held deployable's room probe gathers
// the collision data at the aimed point; the nearby scan hands what the
// search found to the session's use target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_engine/Engine3d.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/world/RangeSearchManager.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "knclient/game/ClientObjectTestSupport.h"
#include "knclient/game/objects/DeployableObjectProcessor.h"
#include "knclient/game/objects/NearbyObjectProcessor.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"

using clientobjtest::ClientObjectFixture;

namespace {

// The camera where the test puts it.
class PosedWorld : public gametest::RecordingWorld {
public:
    bool GetCameraPose(Vector3d& position, Vector3d& forward) override {
        position = camera;
        forward = direction;
        return true;
    }
    Vector3d camera;
    Vector3d direction;
};

class KeyHud : public gametest::RecordingHud {
public:
    void ShowLocalizedMessage(const std::string& key, bool, float) override {
        messages.push_back(key);
    }
    std::vector<std::string> messages;
};

class SurroundingsOnEngineTest : public ClientObjectFixture {
protected:
    SurroundingsOnEngineTest()
        : ClientObjectFixture({
              gametest::AvatarRecord(),
              {"ace",
               {{"type", "weapon"},
                {"deployable_is_active", "true"},
                {"deployrange", "10"},
                {"firemode0_deployed_weapon", "he_mine"}}},
              {"he_mine", {{"type", "he_mine"}, {"odf_terrain", "true"}, {"odf_outside", "true"}}},
              // The seat zone four units behind the jeep's middle.
              gametest::DrivenJeepRecord({{"mountzone1_mountpointindexes", "1"},
                                          {"mountzone1_location", "-4 0 0"},
                                          {"mountzone1_usableradius", "3"}}),
          }) {
        engine3d::Material* stone =
            Engine().GetMaterialFactory().LocateMaterial(InternName("stone"));
        EXPECT_NE(stone, nullptr);
        // A floor 40 by 40 round (100, 100) and a kerb 0.3 high across
        // x = 105.3, facing the player.
        ground.AddQuad({80, 80, 0}, {120, 80, 0}, {120, 120, 0}, {80, 120, 0}, 0, stone);
        ground.AddQuad({105.3f, 110, 0}, {105.3f, 90, 0}, {105.3f, 90, 0.3f}, {105.3f, 110, 0.3f},
                       0, stone);
        // The manager's sphere packs are the world's; the ground its statics.
        EXPECT_TRUE(Engine().SetUniverse("map01", manager->GetSpherePackFactory(), {}, {}, {}));
        engine3d::Universe& universe = Engine().GetUniverse();
        universe.SetWorld("map01", universe.GetSpherePackFactory(), &ground, nullptr, nullptr);
        game->SetWorld(&posed);
        game->SetHud(&keys);
        player = static_cast<Avatar*>(Make("avatar", 10, Vector3d(100, 100, 0)));
        EXPECT_NE(player, nullptr);
        player->SetActive(true);
        player->SetEmpire(1);
        game->SetPlayerObject(player, 0, 0);
    }
    ~SurroundingsOnEngineTest() override {
        game->SetWorld(&world);
        game->SetHud(&hud);
        // The objects go with the session; the world must not keep the ground.
        Engine().GetUniverse().SetWorld("null", nullptr, nullptr, nullptr, nullptr);
    }

    // The engine's search tree takes in the packs as it is rebuilt.
    void RebuildSearch() {
        Engine().GetRangeSearch().RequestRebuild();
        (void)Engine().UpdateSearchAndPhysics(0.0f);
    }
    // The frame's placement check with the camera 2 units over the player,
    // looking at the point.
    void AimAt(const Vector3d& point) {
        posed.camera = Vector3d(100, 100, 2);
        posed.direction = point - posed.camera;
        (void)posed.direction.Normalize();
        game->GetDeployables()->UpdatePreview();
    }

    engine3d::TriangleSet ground;
    PosedWorld posed;
    KeyHud keys;
    Avatar* player = nullptr;
};

TEST_F(SurroundingsOnEngineTest, TheRoomProbeRefusesGroundThatIsNotFlatAroundThePoint) {
    GameObject* ace = Make("ace", 20);
    ASSERT_NE(ace, nullptr);
    player->AddChild(ace, 0);
    player->SetHeldObject(ace);
    DeployableObjectProcessor* deployables = game->GetDeployables();
    ASSERT_EQ(deployables->GetItem(), ace);
    struct Case {
        const char* what;
        Vector3d aim;
        bool placed;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"open floor, 2.3 units before the kerb", {103, 100, 0}, true, {}},
        {"0.3 units before the kerb", {105, 100, 0}, false, {"@DeployObjectFailureNotEnoughRoom"}},
        {"open floor again", {102, 101, 0}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keys.messages.clear();
        AimAt(c.aim);
        EXPECT_EQ(deployables->IsPlacementValid(), c.placed);
        EXPECT_EQ(keys.messages, c.shown);
        if (c.placed) {
            // The engine's trace found the floor where the camera looked.
            EXPECT_NEAR(deployables->GetPlacementPosition().x, c.aim.x, 1e-3f);
            EXPECT_NEAR(deployables->GetPlacementPosition().y, c.aim.y, 1e-3f);
            EXPECT_NEAR(deployables->GetPlacementPosition().z, 0.0f, 1e-3f);
        }
    }
    // The world reset lets the probe go; the next check makes it again.
    deployables->Release();
    game->SetPlayerObject(player, 0, 0);
    keys.messages.clear();
    AimAt({105, 100, 0});
    EXPECT_FALSE(deployables->IsPlacementValid());
    EXPECT_EQ(keys.messages, std::vector<std::string>{"@DeployObjectFailureNotEnoughRoom"});
}

TEST_F(SurroundingsOnEngineTest, EachScanHandsWhatTheSearchFoundToTheSessionsUseTarget) {
    // Without a server the scan runs in any zone.
    game->SetStateBit(KorvaneGame::kBitOffline, true);
    GameObject* jeep = Make("jeep", 30, Vector3d(105, 100, 0));
    GameObject* far = Make("jeep", 31, Vector3d(140, 100, 0));
    ASSERT_TRUE(jeep != nullptr && far != nullptr);
    jeep->SetEmpire(1);
    far->SetEmpire(1);
    RebuildSearch();
    NearbyObjectProcessor* nearby = game->GetNearbyObjects();
    nearby->Scan();
    // The jeep's seat is a unit ahead of the player; the other jeep lies
    // beyond the 25-unit search.
    EXPECT_EQ(game->GetUseHintVehicle(), jeep);
    EXPECT_EQ(game->UseHints().GetUseHintCode(), KorvaneGameUseHints::kUseHintMount);
    EXPECT_NE(game->UseHints().GetUseHintSeatZone(), nullptr);
    // The scan also watches the target: once it goes, the hint goes with it.
    manager->DestroyGameObject(jeep, true);
    NextFrame();
    EXPECT_EQ(game->GetUseHintVehicle(), nullptr);
    EXPECT_EQ(game->UseHints().GetUseHintSeatZone(), nullptr);
    // The next scan finds nothing in reach.
    RebuildSearch();
    nearby->Scan();
    EXPECT_EQ(game->GetUseHintVehicle(), nullptr);
    EXPECT_EQ(game->UseHints().GetUseHintCode(), 0);
}

TEST_F(SurroundingsOnEngineTest, AServedZoneTheZoneTableDoesNotKnowIsScannedOnceEntered) {
    // A world server's zone: its code is not in the zone table (zone 0).
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    ASSERT_EQ(game->GetZone(), 0);
    GameObject* jeep = Make("jeep", 30, Vector3d(105, 100, 0));
    ASSERT_NE(jeep, nullptr);
    jeep->SetEmpire(1);
    RebuildSearch();
    NearbyObjectProcessor* nearby = game->GetNearbyObjects();
    struct Case {
        const char* what;
        bool entered;
        bool hinted;
    };
    const Case cases[] = {
        {"not yet entered: between zones, nothing is near", false, false},
        {"entered: the jeep at his side offers its seat", true, true},
        {"entered, with the scan held by a blocking value", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->SetStateBit(KorvaneGame::kBitZoneEntered, c.entered);
        game->SetBlockingValue(0, c.entered && !c.hinted ? 1 : 0);
        game->UseHints().ClearUseHintVehicle();
        game->UseHints().SetUseHintCode(0);
        nearby->Scan();
        EXPECT_EQ(game->GetUseHintVehicle(), c.hinted ? jeep : nullptr);
        EXPECT_EQ(game->UseHints().GetUseHintCode(),
                  c.hinted ? KorvaneGameUseHints::kUseHintMount : 0);
    }
    game->SetBlockingValue(0, 0);
}

}  // namespace
