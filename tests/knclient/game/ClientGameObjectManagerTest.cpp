// The session's own object manager over the hub's guids and timed events.
#include "game_engine/world/RayTraceFactory.h"
#include "game_engine/world/Universe.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/properties/ClientAvatarProperties.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"

using gametest::GameFixture;

namespace {

// Holds the two records its tests create objects from, the avatar and the jeep. No manager is made
// here, so each test has to call CreateObjectManager before it asks for the owned one.
class ClientGameObjectManagerTest : public GameFixture {
protected:
    ClientGameObjectManagerTest() {
        objects.Initialize();
        objects.AddRecords({
            {"avatar", {{"type", "avatar"}}},
            gametest::DrivenJeepRecord(),
        });
    }
};

// The jeep gets the guid its caller passes, 100, while the avatar placed by CreateGameObjectAt
// takes one from the hub's own factory, which starts at 1.
TEST_F(ClientGameObjectManagerTest, TheHubsManagerMakesPooledObjectsWithSeatsAndItsGuids) {
    ASSERT_TRUE(game->CreateObjectManager());
    ClientGameObjectManager* owned = game->GetOwnedObjectManager();
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(game->GetObjectManager(), owned);
    EXPECT_EQ(owned->GetTimedEventManager(), game->GetTimedEvents());
    GameObject* jeep = owned->CreateGameObject(StringRef("jeep"), 100, 0);
    ASSERT_NE(jeep, nullptr);
    // The kind has to be asserted before the static_cast below, which checks nothing itself.
    ASSERT_TRUE(jeep->IsKindOf(ObjectClassId::Vehicle));
    EXPECT_NE(static_cast<Vehicle*>(jeep)->GetMountPoint(0), nullptr);
    GameObject* placed = owned->CreateGameObjectAt(StringRef("avatar"), Vector3d(1, 2, 3), 0, 0, 9);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetGuid(), 1);  // the hub's first client guid
    EXPECT_FLOAT_EQ(placed->GetPosition().z, 3.0f);
    // No record is called "nothing", so the manager answers null instead of making an object
    // without properties.
    EXPECT_EQ(owned->CreateGameObject(StringRef("nothing"), 101, 0), nullptr);
    // Destroyed objects go back to the pool at the next frame.
    owned->DestroyGameObject(jeep, true);
    owned->ProcessFrame();
    EXPECT_EQ(owned->GetObject(100), nullptr);
}

TEST_F(ClientGameObjectManagerTest, AMapLoadHandsTheManagerTheNewFactoryAndZone) {
    ASSERT_TRUE(game->CreateObjectManager());
    ClientGameObjectManager* owned = game->GetOwnedObjectManager();
    // The manager is fetched before the load and read through the same pointer after it, so the
    // load has to update this manager in place. The zone number 2 comes from "z2".
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "z2", 40000, 10, 0, -1));
    EXPECT_EQ(owned->GetLocalGuidFactory(), game->GetGuidFactory());
    EXPECT_EQ(owned->GetCurrentZoneNumber(), 2);
}

TEST_F(ClientGameObjectManagerTest, ObjectsTraceAndLocateThroughTheEngineItWasGiven) {
    ASSERT_TRUE(game->CreateObjectManager());
    ClientGameObjectManager* owned = game->GetOwnedObjectManager();
    engine3d::Universe universe{{}};
    // Declared after the universe it points to, so it is destroyed first and never outlives its
    // world.
    engine3d::RayTraceFactory traces{64, 256, 256, 32, 32, 8};
    traces.SetWorld(&universe);
    owned->InstallWorldEngine(traces, universe);
    MyThunk* engine = owned->GetEngine();
    ASSERT_NE(engine, nullptr);
    // An empty world: every point is outside, and a trace meets nothing.
    EXPECT_EQ(engine->GetLocationId({10, 10, 10}), MyThunk::kNoLocation);
    RayTraceHit hit;
    EXPECT_FALSE(engine->RayTrace({0, 0, 0}, {10, 0, 0}, 0, 0xFFFFFFFFu, nullptr, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_FLOAT_EQ(engine->GetTimeScale(), 1.0f);
}

TEST_F(ClientGameObjectManagerTest, TheHubsManagerBuildsTheClientRecords) {
    // The record is added before the manager exists and is looked up through it afterwards.
    objects.AddRecord(
        "avatar_client",
        {{"type", "avatar"}, {"turn_rate", "90"}, {"soundkey_bailing", "bail.wav 0.4"}});
    ASSERT_TRUE(game->CreateObjectManager());
    ClientGameObjectManager* owned = game->GetOwnedObjectManager();
    // The getter returns the shared type. The dynamic_cast gives null unless the client's own
    // record class was built.
    auto* avatar = dynamic_cast<ClientAvatarProperties*>(
        owned->GetAvatarProperties(StringRef("avatar_client")));
    ASSERT_NE(avatar, nullptr);
    // Angles count 16384 to a full turn, so 90 degrees becomes 90 * 16384 / 360 = 4096.
    EXPECT_EQ(avatar->turnRate, 4096);
    // The value "bail.wav 0.4" is split at the space, and the name keeps just the first word.
    EXPECT_EQ(avatar->GetBailingSound().name, StringRef("bail.wav"));
    // A vehicle's seats are read into the client's seat records.
    GameObject* jeep = owned->CreateGameObject(StringRef("jeep"), 100, 0);
    ASSERT_NE(jeep, nullptr);
    VehicleAvatarMountPoint* seat = static_cast<Vehicle*>(jeep)->GetMountPoint(0);
    ASSERT_NE(seat, nullptr);
    EXPECT_NE(dynamic_cast<ClientVehicleAvatarMountPointProperties*>(seat->GetProperties()),
              nullptr);
}

}  // namespace
