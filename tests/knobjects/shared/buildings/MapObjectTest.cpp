// Map objects, pads, spawn points and the classes that answer their ids.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/BitStream.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/AnimatedBarrier.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/pads/OrbitalShuttlePad.h"
#include "knobjects/shared/buildings/pads/SpawnPoint.h"
#include "knobjects/shared/buildings/pads/SpawnTube.h"
#include "knobjects/shared/buildings/pads/TeleportPad.h"
#include "knobjects/shared/buildings/pads/VehicleCreationPad.h"
#include "knobjects/shared/buildings/pads/VehicleLandingPad.h"
#include "knobjects/shared/buildings/zure/Monolith.h"
#include "knobjects/shared/buildings/zure/MonolithUnit.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

// Tests refer to objects by record name and guid. The constructor registers the records with the
// manager, and Make or manager.Create then builds an object from one of them. A test that needs a
// record of its own adds it with another AddRecords call.
class MapObjectTest : public ObjectModelTest {
protected:
    MapObjectTest() {
        // Values are strings, even where a class reads numbers from them. Several records differ
        // on purpose in one property: "tube" sets damageable while "spawn_other" does not, and
        // landing_bare, landing_two and landing_flat each spoil landing_rect in a different way.
        // Changing one of these can empty a test of its meaning without making it fail.
        manager.AddRecords({
            {"soldier", {{"type", "avatar"}, {"maxhealth", "100"}}},
            {"recharge_terminal_weapon_module", {{"type", "recharge_terminal"}}},
            {"medical_terminal_healing_module", {{"type", "medical_terminal"}}},
            {"router", {{"type", "vehicle"}, {"maxhealth", "1000"}}},
            {"jeep", {{"type", "vehicle"}}},
            {"shuttle", {{"type", "flightvehicle"}}},
            {"telepad", {{"type", "teleport_pad"}}},
            {"landing", {{"type", "vehicle_landing_pad"}, {"landing_rect", "10 20 0.5"}}},
            {"landing_bare", {{"type", "vehicle_landing_pad"}}},
            {"landing_two", {{"type", "vehicle_landing_pad"}, {"landing_rect", "10 20"}}},
            {"landing_flat", {{"type", "vehicle_landing_pad"}, {"landing_rect", "0 20 0"}}},
            {"spawn_soldiers",
             {{"type", "spawn_player"},
              {"spawn_type", "soldier"},
              {"spawn_type2", "jeep"},
              {"spawn_delay", "3000"},
              {"spawn_max", "4"}}},
            {"spawn_other", {{"type", "spawn_point"}}},
            {"tube", {{"type", "respawn_tube"}, {"damageable", "true"}}},
            {"door", {{"type", "door"}}},
            {"lock", {{"type", "lock_small"}}},
            {"barrier", {{"type", "animated_barrier"}}},
            {"creation_pad", {{"type", "vehicle_creation_pad"}}},
            {"shuttle_pad", {{"type", "orbital_shuttle_pad"}}},
            {"orbital_building", {{"type", "building"}, {"basetype", "amp_station"}}},
            {"monolith", {{"type", "monolith"}, {"useradius", "5"}}},
            {"unit",
             {{"type", "monolith_unit"}, {"ball_type", "monolith_unit"}, {"useradius", "5"}}},
            {"llu", {{"type", "capture_flag"}, {"ball_type", "capture_flag"}}},
        });
    }

    // With the "landing" record's "10 20 0.5" and no turn, this position gives a rectangle with x
    // from 95 to 105, y from 90 to 110 and z at 50.5. The landing tests count on these numbers. A
    // turn of 4096 is a quarter turn.
    VehicleLandingPad* MakeLandingPad(const char* type, uint16_t guid, int32_t turn = 0) {
        auto* pad = Make<VehicleLandingPad>(type, guid);
        pad->SetPosition(Vector3d(100.0f, 100.0f, 50.0f));
        pad->SetOrientation(0, 0, turn);
        return pad;
    }
};

// --- kinds ---------------------------------------------------------------------------

TEST_F(MapObjectTest, EveryClassAnswersItsOwnIdsAndNoOthers) {
    manager.AddRecords({
        {"k_ball", {{"type", "ball"}}},
        {"k_module", {{"type", "zure_module_class"}}},
        {"k_receptacle", {{"type", "zure_receptacle_class"}}},
        {"k_lock", {{"type", "lock_external"}}},
        {"k_socket", {{"type", "capture_flag_socket"}}},
        {"k_cradle", {{"type", "zure_cradle_class"}}},
        {"k_factory", {{"type", "zure_module_factory"}}},
    });
    // Each set is the complete answer for its record, including the ids a class inherits. The
    // door, for example, answers 25 for itself as well as the wider 47 and 0. A class that gains
    // or loses a base must have its row changed here.
    const std::vector<std::pair<const char*, std::set<uint32_t>>> table = {
        {"k_ball", {0, 9}},
        {"llu", {0, 9, 18}},
        {"unit", {0, 9, 18, 51}},
        {"k_module", {0, 9, 77}},
        {"k_receptacle", {0, 47, 79}},
        {"door", {0, 25, 47}},
        {"k_lock", {0, 26, 47}},
        {"telepad", {0, 72}},
        {"landing", {0, 47, 82}},
        {"spawn_soldiers", {0, 47, 68}},
        {"spawn_other", {0, 47, 69}},
        {"tube", {0, 47, 71}},
        {"barrier", {0, 4, 47}},
        {"monolith", {0, 47, 50}},
        {"shuttle_pad", {0, 47, 55}},
        {"k_socket", {0, 19, 47}},
        {"k_cradle", {0, 20, 47, 73, 76}},
        {"k_factory", {0, 47, 73, 78}},
    };
    uint16_t guid = 100;
    for (const auto& [type, ids] : table) {
        GameObject* object = manager.Create(type, guid++);
        // ASSERT ends the test at once on a null object, since the loop below would dereference
        // it.
        ASSERT_NE(object, nullptr) << type;
        std::set<uint32_t> answered;
        // Every id below 100 is asked, not just the expected ones, so an answer too many fails the
        // comparison as surely as a missing one. A class with an id of 100 or more would need a
        // higher limit here.
        for (uint32_t id = 0; id < 100; ++id) {
            if (object->IsKindOf(id)) {
                answered.insert(id);
            }
        }
        EXPECT_EQ(answered, ids) << type;
    }
}

TEST_F(MapObjectTest, DamageableAnswersOfTheMechanisms) {
    auto* tube = Make<SpawnTube>("tube", 10);
    auto* lock = Make<MapObject>("lock", 11);
    EXPECT_TRUE(tube->IsDamageable());
    EXPECT_FALSE(lock->IsDamageable());
    // Hacking and damage are separate questions: the lock refuses damage but can still be hacked.
    EXPECT_TRUE(lock->CanBeHacked());
    EXPECT_FALSE(Make<MapObject>("spawn_other", 12)->IsDamageable());
    EXPECT_FALSE(Make<MapObject>("barrier", 13)->IsDamageable());
    EXPECT_FALSE(Make<MapObject>("shuttle_pad", 14)->IsDamageable());
    EXPECT_FALSE(Make<MapObject>("monolith", 15)->IsDamageable());
    // The lock's own record has not changed. Its answer turns from false to true only because the
    // tube now answers for it.
    lock->SetDamageableProxy(tube);
    EXPECT_TRUE(lock->IsDamageable());
}

TEST_F(MapObjectTest, DamageableMapObjectsStreamTheirHealthAndRepairFlag) {
    manager.AddRecords(
        {{"hurt_tube", {{"type", "respawn_tube"}, {"damageable", "true"}, {"maxhealth", "200"}}}});
    struct Case {
        float health;
        bool flag16;
        uint32_t fraction;  // of 255
    };
    // The fraction is health / 200 * 255 with the remainder cut off, not rounded: 130 gives 165.75
    // and is sent as 165, and 0.5 gives 0.64 and is sent as 0. A tube with a little health left
    // can therefore look empty on the other side.
    const Case cases[] = {
        {200.0f, false, 255}, {130.0f, true, 165}, {0.5f, false, 0}, {0.0f, true, 0}};
    // The loop uses two guids per case, 100 to 107 in all, which keeps clear of the 200 used
    // below.
    uint16_t guid = 100;
    for (const Case& c : cases) {
        auto* tube = Make<SpawnTube>("hurt_tube", guid++);
        tube->AssignFlag(GameObject::kFlagAuxState, true);
        tube->SetHealth(c.health);
        tube->SetFlag16(c.flag16);
        BitStream state(64);
        tube->WriteAuxState(state);
        ASSERT_EQ(state.GetWritePosition(), 9) << c.health;  // 8 bits health, 1 bit flag 16
        // Reading through a second stream over the same bytes leaves the position of the written
        // stream alone. The copy below gets a fresh reader for the same reason, so that it starts
        // at the first bit.
        BitStream peek(state.GetData(), state.GetBytesWritten());
        EXPECT_EQ(peek.ReadUInt32(8), c.fraction) << c.health;

        auto* copy = Make<SpawnTube>("hurt_tube", guid++);
        copy->AssignFlag(GameObject::kFlagAuxState, true);
        BitStream reader(state.GetData(), state.GetBytesWritten());
        copy->ReadAuxState(reader);
        // The expected value is computed from the 8-bit fraction and not from the original health,
        // because the precision is lost for good: 130 comes back as 165 * 200 / 255, about 129.41.
        EXPECT_NEAR(copy->GetHealth(), 200.0f * static_cast<float>(c.fraction) / 255.0f, 0.01f);
        EXPECT_EQ(copy->TestFlag(GameObject::kFlag16), c.flag16) << c.health;
    }
    // An object that takes no damage streams nothing of its own.
    auto* point = Make<MapObject>("spawn_other", 200);
    // The flag is set here as it was on the tubes, so the empty stream can only come from the
    // point not being damageable.
    point->AssignFlag(GameObject::kFlagAuxState, true);
    BitStream none(64);
    point->WriteAuxState(none);
    EXPECT_EQ(none.GetWritePosition(), 0);
}

TEST_F(MapObjectTest, OnlyADestroyedDamageableObjectStopsFunctioning) {
    auto* tube = Make<SpawnTube>("tube", 10);
    auto* point = Make<MapObject>("spawn_other", 11);
    EXPECT_TRUE(tube->IsFunctional());
    tube->AssignFlag(GameObject::kFlagDestroyed, true);
    // Both objects carry the destroyed flag, so the different answers below come from
    // damageability alone.
    point->AssignFlag(GameObject::kFlagDestroyed, true);
    EXPECT_FALSE(tube->IsFunctional());
    EXPECT_TRUE(point->IsFunctional());
    // A proxy answers for the damage, and so for the function.
    point->SetDamageableProxy(tube);
    EXPECT_FALSE(point->IsFunctional());
}

TEST_F(MapObjectTest, ADeletedProxyIsDropped) {
    auto* tube = Make<SpawnTube>("tube", 10);
    // The tube needs this flag to be linked at map load. The map load test further down shows a
    // tube without it leaving a nearby door alone.
    tube->AssignFlag(GameObject::kFlagAuxState, true);
    auto* door = Make<MapObject>("door", 12);
    door->SetPosition(Vector3d(10.0f, 0.0f, 0.0f));
    manager.OnMapLoaded();
    ASSERT_EQ(door->GetDamageableProxy(), tube);
    EXPECT_TRUE(door->IsDamageable());
    manager.DestroyGameObject(tube, true);
    // Destroying is followed by a frame before the result is checked, here and in the other tests
    // that delete objects.
    manager.ProcessFrame();
    EXPECT_EQ(door->GetDamageableProxy(), nullptr);
    EXPECT_FALSE(door->IsDamageable());
}

// --- landing pads ------------------------------------------------------------------------

TEST_F(MapObjectTest, LandingRectangleHeightEdges) {
    // The pad accepts points up to 4 above or below the rectangle, with both limits included: 50.5
    // + 4 = 54.5 is inside and 54.51 is not, and likewise 46.5 and 46.49 below.
    VehicleLandingPad* pad = MakeLandingPad("landing", 10);
    // The rectangle lies at the pad's height + 0.5, 50.5.
    const std::vector<std::pair<float, bool>> heights = {
        {54.5f, true}, {54.51f, false}, {46.5f, true}, {46.49f, false}, {50.5f, true}};
    for (const auto& [z, inside] : heights) {
        EXPECT_EQ(pad->ContainsPoint(Vector3d(100.0f, 100.0f, z)), inside) << z;
    }
    EXPECT_TRUE(pad->IsRectBuilt());
    // The rectangle is centred on the pad: 100 - 10 / 2 = 95 for x and 100 - 20 / 2 = 90 for y.
    // The third number of the record is added to the pad's height, 50 + 0.5. The corners are read
    // only after the point checks, when the rectangle is known to be built.
    EXPECT_FLOAT_EQ(pad->GetCorners()[0].x, 95.0f);
    EXPECT_FLOAT_EQ(pad->GetCorners()[0].y, 90.0f);
    EXPECT_FLOAT_EQ(pad->GetCorners()[2].z, 50.5f);
}

TEST_F(MapObjectTest, LandingRectangleSidesAndCorners) {
    VehicleLandingPad* pad = MakeLandingPad("landing", 10);
    // The corner tolerance lets in points that lie slightly outside both sides. (94.995, 89.995)
    // is about 0.007 from the corner (95, 90) and passes, while (94.9, 89.9) is about 0.14 away
    // and fails.
    const std::vector<std::pair<Vector3d, bool>> points = {
        {Vector3d(95.1f, 100.0f, 50.5f), true},   // inside the left side
        {Vector3d(94.9f, 100.0f, 50.5f), false},  // outside it
        {Vector3d(104.9f, 109.9f, 51.0f), true},  // near the far corner
        {Vector3d(100.0f, 110.1f, 50.5f), false},
        {Vector3d(95.005f, 90.005f, 50.5f), true},  // within 0.01 of a corner
        {Vector3d(94.995f, 89.995f, 50.5f), true},  // beside it, still within 0.01
        {Vector3d(94.9f, 89.9f, 50.5f), false},
    };
    for (const auto& [point, inside] : points) {
        EXPECT_EQ(pad->ContainsPoint(point), inside) << point.x << " " << point.y;
    }
    // A quarter turn puts the length across x.
    VehicleLandingPad* turned = MakeLandingPad("landing", 11, 4096);
    // Turned, the rectangle covers x from 90 to 110 and y from 95 to 105. Without the turn both
    // answers would be the opposite, so the pair proves that the orientation is used.
    EXPECT_TRUE(turned->ContainsPoint(Vector3d(109.0f, 100.0f, 50.5f)));
    EXPECT_FALSE(turned->ContainsPoint(Vector3d(100.0f, 106.0f, 50.5f)));
}

TEST_F(MapObjectTest, LandingPadsWithoutARectangleHoldNoPoint) {
    // The three records have no landing_rect, one with only two numbers, and one whose first size
    // is zero. None of them may yield a usable rectangle.
    for (const char* type : {"landing_bare", "landing_two", "landing_flat"}) {
        VehicleLandingPad* pad = MakeLandingPad(type, 10);
        // The three points are the likely traps for a rectangle of no width: "0 20 0" would shrink
        // to the line x = 100 with y from 90 to 110 at height 50, and all three lie on it, the
        // last one at its end.
        EXPECT_FALSE(pad->ContainsPoint(Vector3d(100.0f, 100.0f, 50.0f))) << type;
        EXPECT_FALSE(pad->ContainsPoint(Vector3d(100.0f, 100.5f, 50.0f))) << type;
        EXPECT_FALSE(pad->ContainsPoint(Vector3d(100.0f, 90.0f, 50.0f))) << type;
        // Each pass reuses guid 10, so the old pad has to be gone before the next one is made.
        manager.DestroyGameObject(pad, true);
        manager.ProcessFrame();
    }
    // Nor one placed at the origin, where the unbuilt corners lie.
    VehicleLandingPad* origin = MakeLandingPad("landing_bare", 11);
    origin->SetPosition(Vector3d());
    EXPECT_FALSE(origin->ContainsPoint(Vector3d()));
}

// --- teleport pads ------------------------------------------------------------------------

class TeleportPadTest : public MapObjectTest {
protected:
    // The order of the setup matters to the tests: one pad is mounted on the router, the other is
    // carried by an avatar and dropped, then linked to the router, and only then are both switched
    // on through flags 18 and 19. The traveller starts at the position of the router's pad.
    TeleportPadTest() {
        router = Make<Vehicle>("router", 10);
        router->SetPosition(Vector3d(100.0f, 100.0f, 10.0f));
        onRouter = Make<TeleportPad>("telepad", 11);
        // Being a child of the router is what makes this pad the one on the router. It gets no
        // explicit link, unlike the deployed pad.
        router->AddChild(onRouter, 200);
        onRouter->SetPosition(Vector3d(100.0f, 100.0f, 10.0f));
        deployer = Make<Avatar>("soldier", 12);
        deployed = Make<TeleportPad>("telepad", 13);
        // Passing through the avatar's slot gives the pad its deployer. SetDeployer is not called
        // here, yet the tests find the avatar recorded even after the pad is dropped.
        deployer->AddChild(deployed, 30);
        deployed->RemoveFromParent();
        deployed->SetLinkedObject(router);
        onRouter->SetFlag18(true);
        deployed->SetFlag18(true);
        // Flag 19 is what IsActive reports, and a pad without it is not accepted as a destination.
        onRouter->AssignFlag(GameObject::kFlag19, true);
        deployed->AssignFlag(GameObject::kFlag19, true);
        traveller = Make<Avatar>("soldier", 14);
        traveller->SetPosition(Vector3d(100.0f, 100.0f, 10.0f));
    }
    // Only x varies, and the router's pad stands at x = 100 with the same y and z, so the distance
    // between the pads is simply x - 100.
    void PlaceDeployed(float x) { deployed->SetPosition(Vector3d(x, 100.0f, 10.0f)); }
    // Moves the traveller with its teleporting flag clear.
    void Walk(const Vector3d& to) {
        traveller->SetTeleporting(false);
        traveller->SetPosition(to);
        // The step counter gives each walk a velocity that differs from the one before.
        traveller->SetVelocity(Vector3d(1.0f, static_cast<float>(++steps), 0.0f));
    }

    // These are plain pointers to objects made through Make. The fixture does not delete them, and
    // a test that destroyed one must not use its pointer afterwards.
    Vehicle* router = nullptr;
    TeleportPad* onRouter = nullptr;
    Avatar* deployer = nullptr;
    TeleportPad* deployed = nullptr;
    Avatar* traveller = nullptr;
    int steps = 0;
};

TEST_F(TeleportPadTest, TheRouterLinksBothPads) {
    EXPECT_TRUE(onRouter->IsOnRouter());
    EXPECT_FALSE(deployed->IsOnRouter());
    EXPECT_EQ(deployed->GetDeployer(), deployer);
    EXPECT_EQ(Client(deployed)->Count(TeleportPad_DeployerChanged), 1);
    // Link 0 is the pad on the router and link 1 the deployed one. Each pad finds its destination
    // as the other link.
    EXPECT_EQ(router->GetTeleportLink(0), onRouter);
    EXPECT_EQ(router->GetTeleportLink(1), deployed);
    EXPECT_EQ(onRouter->GetDestination(), deployed);
    EXPECT_EQ(deployed->GetDestination(), onRouter);
    EXPECT_EQ(Client(deployed)->Count(GameObject_Flag18Changed), 1);
    EXPECT_FALSE(deployed->CanBePickedUp());
    // Both pads come from the same record, so the different answers depend on whether the pad sits
    // on the router.
    EXPECT_TRUE(deployed->IsDamageable());
    EXPECT_FALSE(onRouter->IsDamageable());
}

TEST_F(TeleportPadTest, PadsThreeHundredApartTeleportAndFartherDoNot) {
    PlaceDeployed(400.01f);
    // The distance is 300.01 here and exactly 300 in the next attempt, so the limit itself is
    // still allowed.
    EXPECT_FALSE(onRouter->Teleport(traveller));
    PlaceDeployed(400.0f);
    ASSERT_TRUE(onRouter->Teleport(traveller));
    EXPECT_FLOAT_EQ(traveller->GetPosition().x, 400.0f);
    // The traveller is set down 0.05 above the destination pad, which is at height 10.
    EXPECT_FLOAT_EQ(traveller->GetPosition().z, 10.05f);
    // Teleport has been called twice by now. A count of one shows that the refused attempt sent no
    // departure notice.
    EXPECT_EQ(Client(onRouter)->Count(TeleportPad_Departure), 1);
    EXPECT_EQ(Client(deployed)->Count(TeleportPad_Arrival), 1);
    EXPECT_EQ(Client(traveller)->Count(GameObject_Teleported), 1);
}

TEST_F(TeleportPadTest, AnArrivalCannotGoBackUntilItHasMovedAway) {
    PlaceDeployed(300.0f);
    ASSERT_TRUE(onRouter->Teleport(traveller));
    // The traveller is entered at both ends of the trip. Without the entry at the destination, a
    // traveller standing on it could be sent straight back.
    EXPECT_TRUE(onRouter->HasArrival(traveller));
    EXPECT_TRUE(deployed->HasArrival(traveller));
    EXPECT_FALSE(deployed->Teleport(traveller));

    Walk(Vector3d(303.0f, 100.0f, 10.0f));  // exactly 3.0 away: still an arrival
    EXPECT_TRUE(deployed->HasArrival(traveller));
    // The same walk ends the entry at the router's pad, which is 203 away. Each pad judges by its
    // own distance.
    EXPECT_FALSE(onRouter->HasArrival(traveller));
    Walk(Vector3d(303.1f, 100.0f, 10.0f));
    EXPECT_FALSE(deployed->HasArrival(traveller));
    EXPECT_TRUE(deployed->Teleport(traveller));
    EXPECT_FLOAT_EQ(traveller->GetPosition().x, 100.0f);
}

TEST_F(TeleportPadTest, OnlyLooseLiveAvatarsTravelToAnActivePad) {
    PlaceDeployed(200.0f);
    // Each refusal below breaks a single condition: not an avatar, an inactive destination, a
    // seated traveller. Each condition is put right again, so the final success shows that nothing
    // else was in the way.
    EXPECT_FALSE(onRouter->Teleport(router));
    deployed->AssignFlag(GameObject::kFlag19, false);
    EXPECT_FALSE(onRouter->Teleport(traveller));
    deployed->AssignFlag(GameObject::kFlag19, true);
    router->AddChild(traveller, 0);
    EXPECT_FALSE(onRouter->Teleport(traveller));
    traveller->RemoveFromParent();
    EXPECT_TRUE(onRouter->Teleport(traveller));
}

TEST_F(TeleportPadTest, APadWhoseDeployerGoesAwayIsDestroyedUnlessActive) {
    Avatar* other = Make<Avatar>("soldier", 20);
    auto* inactive = Make<TeleportPad>("telepad", 21);
    other->AddChild(inactive, 30);
    auto* active = Make<TeleportPad>("telepad", 22);
    other->AddChild(active, 31);
    // Flag 19 is the only difference that matters between these pads. Both are dropped before the
    // avatar is destroyed, so they are no longer its children and react only to losing their
    // deployer.
    active->AssignFlag(GameObject::kFlag19, true);
    inactive->RemoveFromParent();
    active->RemoveFromParent();

    manager.DestroyGameObject(other, true);
    manager.ProcessFrame();
    // One frame is enough for the avatar and for the pad that goes with it. The active pad
    // survives but must forget its deployer, or it would keep a pointer to a deleted avatar.
    EXPECT_EQ(manager.GetObject(21), nullptr);
    EXPECT_EQ(manager.GetObject(22), active);
    EXPECT_EQ(active->GetDeployer(), nullptr);
}

TEST_F(TeleportPadTest, StateRoundTrip) {
    BitStream state(64);
    deployed->WriteStateToStream(state, false);
    // The copy was never carried, linked or switched on, so whatever it answers below must have
    // come from the stream.
    auto* copy = Make<TeleportPad>("telepad", 30);
    copy->ReadStateFromStream(state, false, false);
    EXPECT_EQ(copy->GetDeployer(), deployer);
    EXPECT_FALSE(copy->IsOnRouter());
    EXPECT_TRUE(copy->TestFlag(GameObject::kFlag18));
    EXPECT_TRUE(copy->IsActive());
    EXPECT_EQ(Client(copy)->Count(TeleportPad_ActiveChanged), 1);
}

TEST_F(TeleportPadTest, TouchingTheRouterAndOtherPads) {
    PlaceDeployed(120.0f);
    auto* near = Make<TeleportPad>("telepad", 30);
    near->SetPosition(Vector3d(140.0f, 100.0f, 10.0f));
    EXPECT_TRUE(deployed->IsTouching(near));  // 20 apart, under 25
    // 145 - 120 is exactly 25, and unlike the teleport range this limit is not included.
    near->SetPosition(Vector3d(145.0f, 100.0f, 10.0f));
    EXPECT_FALSE(deployed->IsTouching(near));
    // The state is 0 for no problem, 1 for touching the object passed in, and 2 for standing too
    // far from the router. The last is reported even with a null object.
    EXPECT_EQ(deployed->GetTouchState(router), 1);  // 20 from the router, under 25
    EXPECT_EQ(deployed->GetTouchState(nullptr), 0);
    PlaceDeployed(400.5f);
    EXPECT_EQ(deployed->GetTouchState(nullptr), 2);  // farther than the router's 300
}

TEST_F(TeleportPadTest, TheDeployerLeavesTheArrivalsWhenItIsDeconstructed) {
    PlaceDeployed(200.0f);
    // The deployer travels itself here, which puts it among the arrivals of both pads.
    ASSERT_TRUE(onRouter->Teleport(deployer));
    ASSERT_TRUE(deployed->HasArrival(deployer));
    deployer->Deconstruct(1);
    EXPECT_FALSE(deployed->HasArrival(deployer));
    EXPECT_TRUE(onRouter->HasArrival(deployer));  // the pad on the router does not watch it
}

TEST_F(TeleportPadTest, ANewDeployerTakesOverTheWatch) {
    Avatar* other = Make<Avatar>("soldier", 20);
    Avatar* next = Make<Avatar>("soldier", 21);
    auto* pad = Make<TeleportPad>("telepad", 22);
    pad->SetDeployer(other);
    // Setting the same deployer again is ignored, so the notice count below stays at one.
    pad->SetDeployer(other);
    EXPECT_EQ(Client(pad)->Count(TeleportPad_DeployerChanged), 1);
    pad->SetDeployer(next);
    EXPECT_EQ(Client(pad)->Count(TeleportPad_DeployerChanged), 2);
    // The old deployer's end means nothing to the pad any more.
    manager.DestroyGameObject(other, true);
    manager.ProcessFrame();
    EXPECT_EQ(manager.GetObject(22), pad);
    EXPECT_EQ(pad->GetDeployer(), next);
    // The pad was never made active, so losing its current deployer destroys it. This proves that
    // the watch moved to the new avatar and was not merely dropped.
    manager.DestroyGameObject(next, true);
    manager.ProcessFrame();
    EXPECT_EQ(manager.GetObject(22), nullptr);
}

TEST_F(TeleportPadTest, TheDeployTimersAreFixed) {
    EXPECT_EQ(TeleportPad::GetDeployTimeout(), 60000u);
    EXPECT_EQ(TeleportPad::GetDeployWarning(), 10000u);
}

// --- spawn points, tubes, barriers, shuttle pads -----------------------------------------

TEST_F(MapObjectTest, SpawnPointReadsItsRecord) {
    auto* point = static_cast<SpawnPoint*>(manager.Create("spawn_soldiers", 10));
    ASSERT_TRUE(point->IsKindOf(SpawnPoint::kPlayerTypeId));
    // The record has spawn_type and spawn_type2 but nothing for 1. The gap is filled with the text
    // "null", so the position in the list still matches the number in the key.
    ASSERT_EQ(point->GetSpawnTypes().size(), 3u);
    EXPECT_STREQ(point->GetSpawnTypes()[0].c_str(), "soldier");
    EXPECT_STREQ(point->GetSpawnTypes()[1].c_str(), "null");
    EXPECT_STREQ(point->GetSpawnTypes()[2].c_str(), "jeep");
    EXPECT_EQ(point->GetSpawnDelay(), 3000);
    EXPECT_EQ(point->GetSpawnMax(), 4);
}

TEST_F(MapObjectTest, MapLoadLinksTubesToDoorsAndBarriersToCreationPads) {
    auto* tube = Make<SpawnTube>("tube", 10);
    tube->AssignFlag(GameObject::kFlagAuxState, true);
    // This tube lacks the aux state flag. Its door stands only 2 away, nearer than the 10 between
    // the first pair, so distance cannot be why that door stays unlinked.
    auto* plainTube = Make<SpawnTube>("tube", 11);
    plainTube->SetPosition(Vector3d(50.0f, 0.0f, 0.0f));
    auto* door = Make<MapObject>("door", 12);
    door->SetPosition(Vector3d(10.0f, 0.0f, 0.0f));
    auto* farDoor = Make<MapObject>("door", 13);
    farDoor->SetPosition(Vector3d(52.0f, 0.0f, 0.0f));
    auto* barrier = Make<AnimatedBarrier>("barrier", 14);
    auto* padNear = manager.Create("creation_pad", 15);
    padNear->SetPosition(Vector3d(0.0f, 100.0f, 0.0f));
    // This pad is half a unit farther from the barrier than the first one, and the barrier must
    // end up with the first.
    auto* padFar = manager.Create("creation_pad", 16);
    padFar->SetPosition(Vector3d(0.0f, 100.5f, 0.0f));

    manager.OnMapLoaded();
    EXPECT_EQ(door->GetDamageableProxy(), tube);
    EXPECT_EQ(farDoor->GetDamageableProxy(), nullptr);
    EXPECT_EQ(barrier->GetCreationPad(), static_cast<VehicleCreationPad*>(padNear));

    // The handlers ran once: a second notice changes nothing.
    door->SetDamageableProxy(nullptr);
    // The proxy was cleared just above. If the handlers ran again, the door would be linked to the
    // tube once more.
    manager.OnMapLoaded();
    EXPECT_EQ(door->GetDamageableProxy(), nullptr);

    manager.DestroyGameObject(padNear, true);
    manager.ProcessFrame();
    EXPECT_EQ(barrier->GetCreationPad(), nullptr);
}

TEST_F(MapObjectTest, AWatcherDeletedBeforeTheMapLoadsIsNotReached) {
    // The tube is made before the barrier, and both wait for the map load. Removing the barrier
    // must leave the tube's own handler in place.
    auto* tube = Make<SpawnTube>("tube", 10);
    tube->AssignFlag(GameObject::kFlagAuxState, true);
    auto* barrier = Make<AnimatedBarrier>("barrier", 14);
    auto* door = Make<MapObject>("door", 12);
    door->SetPosition(Vector3d(10.0f, 0.0f, 0.0f));
    manager.DestroyGameObject(barrier, true);
    manager.ProcessFrame();
    ASSERT_EQ(manager.GetObject(14), nullptr);
    // The tube still watches and links its door; the deleted barrier is
    // never told (the sanitizer would see the call).
    manager.OnMapLoaded();
    EXPECT_EQ(door->GetDamageableProxy(), tube);
}

TEST_F(MapObjectTest, ShuttlePadMarksItsBuildingWhileAShuttleSitsOnIt) {
    auto* building = Make<Building>("orbital_building", 10);
    auto* pad = Make<OrbitalShuttlePad>("shuttle_pad", 11);
    // The pad has to hang under the building before anything lands, since the mark is set on the
    // pad's parent.
    building->AddChild(pad, 3);
    GameObject* jeep = manager.Create("jeep", 12);
    // A ground vehicle on the pad must not count as a shuttle.
    pad->AddChild(jeep, 0);
    EXPECT_EQ(building->GetBuildingFlags() & Building::kShuttleLandedBit, 0u);
    GameObject* shuttle = manager.Create("shuttle", 13);
    ASSERT_NE(shuttle, nullptr);
    pad->AddChild(shuttle, 1);
    EXPECT_NE(building->GetBuildingFlags() & Building::kShuttleLandedBit, 0u);
    // Taking off the jeep must not clear the mark, because the shuttle is still there.
    pad->RemoveChild(jeep);
    EXPECT_NE(building->GetBuildingFlags() & Building::kShuttleLandedBit, 0u);
    pad->RemoveChild(shuttle);
    EXPECT_EQ(building->GetBuildingFlags() & Building::kShuttleLandedBit, 0u);
}

// --- monoliths -------------------------------------------------------------------------------

TEST_F(MapObjectTest, MonolithAndUnitUseAnswers) {
    auto* monolith = Make<Monolith>("monolith", 10);
    auto* soldier = Make<Avatar>("soldier", 11);
    soldier->SetExosuit(0, 0);
    soldier->SetPosition(Vector3d(5.0f, 0.0f, 0.0f));  // exactly at the radius
    EXPECT_EQ(monolith->GetUseAction(soldier), 0u);
    // No object with guid 99 exists in this test, so a set link guid alone is enough for the
    // inspect action.
    monolith->SetLinkGuid(99);
    EXPECT_EQ(monolith->GetUseAction(soldier), Monolith::kUseInspect);
    auto* unit = Make<MonolithUnit>("unit", 12);
    monolith->AddChild(unit, 0);
    // The link is still set, so a carried unit takes precedence over inspecting.
    EXPECT_EQ(monolith->GetUseAction(soldier), Monolith::kUseSpawnUnit);
    EXPECT_EQ(unit->GetUseAction(soldier), 0u);  // carried by the monolith
    soldier->SetPosition(Vector3d(5.01f, 0.0f, 0.0f));
    EXPECT_EQ(monolith->GetUseAction(soldier), 0u);
    soldier->SetPosition(Vector3d(1.0f, 0.0f, 0.0f));

    unit->RemoveFromParent();
    EXPECT_EQ(unit->GetUseAction(soldier), MonolithUnit::kUsePickup);
    EXPECT_EQ(unit->GetUseAction(nullptr), 0u);
    EXPECT_EQ(unit->GetUseAction(manager.Create("jeep", 16)), 0u);  // no soldier
    soldier->SetExosuit(2, 0);
    ASSERT_EQ(soldier->GetArmorType(), 2);
    EXPECT_EQ(unit->GetUseAction(soldier), Monolith::kUseHeavyArmor);
    // The first unit was taken out above. Without a new one the monolith would have no unit to
    // refuse, and the armor check would not be reached the same way.
    monolith->AddChild(Make<MonolithUnit>("unit", 17), 0);
    EXPECT_EQ(monolith->GetUseAction(soldier), Monolith::kUseHeavyArmor);
    soldier->SetExosuit(0, 0);
    soldier->SetFlag12(true);
    EXPECT_EQ(unit->GetUseAction(soldier), 0u);
    // The flag is cleared before the ball is picked up, since it would turn the answer to 0 and
    // hide the ball check.
    soldier->SetFlag12(false);
    soldier->PickUpBall(Make<Ball>("llu", 13));
    EXPECT_EQ(unit->GetUseAction(soldier), Monolith::kUseHasBall);
    EXPECT_EQ(monolith->GetUseAction(soldier), Monolith::kUseHasBall);
    // A mounted soldier is offered nothing.
    GameObject* jeep = manager.Create("jeep", 18);
    // The soldier still holds the ball, so the 0 below shows that being mounted is decided ahead
    // of it.
    jeep->AddChild(soldier, 0);
    ASSERT_EQ(soldier->GetParent(), jeep);
    EXPECT_EQ(unit->GetUseAction(soldier), 0u);
    EXPECT_EQ(monolith->GetUseAction(soldier), 0u);

    BitStream state(64);
    monolith->WriteStateToStream(state, false);
    auto* copy = Make<Monolith>("monolith", 14);
    copy->ReadStateFromStream(state, false, false);
    EXPECT_EQ(copy->GetLinkGuid(), 99);
}

}  // namespace objtest
