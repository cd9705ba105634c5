/*
 * Runs physics instances against ground that the engine's universe holds, instead of triangles
 * handed over by the test. SetUp writes a model list, starts the engine, gives it one flat quad
 * and prepares a vehicle owner standing just below that quad. The tests create an instance, give
 * it the owner and then activate it, in that order, because activation takes the owner's place and
 * sets up the collision zone that ground height and terrain triangles come from.
 */
#include <gtest/gtest.h>

#include "core/text/CommandParser.h"
#include "game_engine/FacadeFixture.h"
#include "game_engine/world/CollisionZone.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "knclient/engine/ClientCollisionZone.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsInstanceFixture.h"

namespace engine3d::test {
namespace {

// The whole engine with a flat ground patch at z = 10 in its object
// structure, and a physics factory over our own phys_ text.
class PhysicsGroundTest : public FacadeFixture {
protected:
    void SetUp() override {
        // Loose files are read from the asset database's paths.
        content.Write("Models/physics.lst",
                      "phys_model apc\nphys_box root 50 1 1 1\n"
                      "phys_sphere foot 1 0.5 0 0 0\nphys_cookie dirt\n"
                      "phys_offset_lowlimit -1 -1 -0.3\n"
                      "phys_sphere high 1 0.5 0 3 4\nphys_cookie dirt_right\n"
                      "phys_box block 1 1 1 1 3 0 0\nphys_cookie dirt_rear\n");
        // The base class brings up the engine used on the next lines, so the model list has to be
        // written before this call and the world set after it.
        FacadeFixture::SetUp();
        ground.AddQuad({-40, -40, 10}, {40, -40, 10}, {40, 40, 10}, {-40, 40, 10});
        engine->GetUniverse().SetWorld("flat", nullptr, nullptr, &ground, nullptr);
        physics = PhysicsFactory_C::Instance();
        ASSERT_NE(physics, nullptr);
        owner.hasShared = true;
        // The owner stands 2 below the ground at 10: a part with offset z = 0 starts buried at 8,
        // one with offset z = 4 starts clear of it at 12.
        owner.sharedPosition = {0, 0, 8};
        owner.zoneRegion.low = {-5, -5, -5};
        owner.zoneRegion.high = {5, 5, 5};
    }
    void TearDown() override {
        PhysicsFactory_C::DestroyInstance();
        // The universe was given the address of a member of this fixture, so the world is emptied
        // before that member dies.
        engine->GetUniverse().SetWorld(nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    physkit::Body* Body(Physics_C* instance, const char* name) {
        return instance->GetPartBody(instance->FindPartByName(InternName(name)));
    }

    // The console's parser (the engine has one of its own).
    ::CommandParser parser;
    TriangleSet ground;
    PhysicsFactory_C* physics = nullptr;
    RecordingOwner owner{PhysicsOwner::Kind::kVehicle};
};

TEST_F(PhysicsGroundTest, GroundSpheresAreLiftedOntoTheGroundAtRest) {
    Physics_C* instance = physics->CreatePhysics({}, InternName("apc"));
    ASSERT_NE(instance, nullptr);
    instance->SetOwner(&owner);
    // Without a starting velocity the zero checks below would pass even if lifting the sphere did
    // not stop it.
    Body(instance, "foot")->SetLinearVelocity({1, 2, 3});
    instance->ActivateModel();
    ASSERT_NE(instance->GetCollisionZone(), nullptr);
    EXPECT_FLOAT_EQ(instance->GetCollisionZone()->groundZ, 10.0f);
    physkit::Body* foot = Body(instance, "foot");
    // The foot starts at 8 + 0 = 8; with radius 0.5 its rest height is 10 + 0.5 = 10.5, so it is
    // raised by 2.5.
    EXPECT_FLOAT_EQ(foot->GetPosition().z, 10.5f);
    EXPECT_FLOAT_EQ(foot->GetLinearVelocity().z, 0.0f);
    EXPECT_FLOAT_EQ(foot->GetLinearVelocity().x, 0.0f);
    // Above its rest height a sphere stays; a box is never placed.
    EXPECT_FLOAT_EQ(Body(instance, "high")->GetPosition().z, 12.0f);
    EXPECT_FLOAT_EQ(Body(instance, "block")->GetPosition().z, 8.0f);
    physics->ReleasePhysics(instance);
}

TEST_F(PhysicsGroundTest, UpsideDownGroundSpheresMoveByTheirLowLimit) {
    Physics_C* instance = physics->CreatePhysics({}, InternName("apc"));
    ASSERT_NE(instance, nullptr);
    owner.sharedAngles[0] = 8192;
    instance->SetOwner(&owner);
    instance->ActivateModel();
    // With this angle the foot is not lifted to 10.5 but shifted by the third number of its low
    // limit: 8 - 0.3 = 7.7.
    EXPECT_NEAR(Body(instance, "foot")->GetPosition().z, 7.7f, 1e-5);
    physics->ReleasePhysics(instance);
}

TEST_F(PhysicsGroundTest, TerrainTrianglesComeFromTheZone) {
    Physics_C* instance = physics->CreatePhysics({}, InternName("apc"));
    ASSERT_NE(instance, nullptr);
    instance->SetOwner(&owner);
    instance->ActivateModel();
    instance->UpdateTerrainTriangles();
    const int32_t count = instance->GetTerrainTriangleCount();
    int32_t onFloor = 0;
    for (int32_t i = 0; i < count; ++i) {
        // One corner is enough, since the quad is flat, and the exact comparison holds because 10
        // has an exact float form. Triangles at other heights may be in the list, so the total is
        // not checked.
        onFloor += instance->GetTerrainTriangles()[i].a.z == 10.0f ? 1 : 0;
    }
    EXPECT_EQ(onFloor, 2);
    instance->Deactivate();
    EXPECT_EQ(instance->GetCollisionZone(), nullptr);
    physics->ReleasePhysics(instance);
}

TEST_F(PhysicsGroundTest, FloatingVehiclesOffsetTheirZone) {
    for (bool floats : {false, true}) {
        Physics_C* instance = physics->CreatePhysics({}, InternName("apc"));
        ASSERT_NE(instance, nullptr);
        owner.floats = floats;
        owner.dragDepth = 3.0f;
        instance->SetOwner(&owner);
        instance->ActivateModel();
        ClientCollisionZone* zone = instance->GetCollisionZone();
        ASSERT_NE(zone, nullptr);
        ASSERT_TRUE(zone->HasZone());
        const auto* engineZone = static_cast<CollisionZone*>(zone->GetHandle().record->object);
        // The flag has to follow the owner's answer both ways, so the loop also covers the owner
        // that does not float.
        EXPECT_EQ((engineZone->GetState() & zoneflag::kWaterOffset) != 0, floats);
        physics->ReleasePhysics(instance);
    }
}

}  // namespace
}  // namespace engine3d::test
