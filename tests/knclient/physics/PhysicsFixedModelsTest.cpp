// Fixed models and the map's static shapes on the real kit: placement,
// shared geometry, the kinds and cookie flags, moves and resizes, and the
// shapes an instance's zone gathers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/math/Matrix.h"
#include "game_engine/world/CollisionZone.h"
#include "knclient/physics/ModelUserData.h"
#include "knclient/physics/PhysicsWorldFixture.h"
#include "knclient/physics/StaticModelRecord.h"

namespace {

using Kind = PhysicsOwner::Kind;
using RecordList = PhysicsFactory::RecordList;

// Returns null for a record whose kind gets no user data, and tests check for that, so compare
// with null before reading a field.
const ModelUserData* DataOf(const StaticModelRecord* record) {
    return static_cast<const ModelUserData*>(record->model->GetUserData());
}

// The 16 floats are laid out row by row with the translation in the fourth row, hence indices 12
// to 14.
Vector3d Translation(const StaticModelRecord* record) {
    return {record->transform[12], record->transform[13], record->transform[14]};
}

// Triangles a force dome would hand to the barrier callback.
class DomeSoup : public BarrierTriangleSource {
public:
    int32_t GetTriangleCount() override { return 1; }
    // Hands out a pointer to a member, so the source must outlive the records made from it.
    const physkit::Triangle* GetTriangles() override { return &triangle; }
    physkit::Triangle triangle{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0};
};

class PhysicsFixedModelsTest : public PhysicsWorldFixture {
protected:
    // Batch text for the models used below. Wall and post have equal dimensions so that shared
    // geometry can be counted, and they differ only in place. A cookie line applies to the box
    // just before it. The three boxes of ams_fixed_moving also match in size, which shows that the
    // second form does not share.
    static constexpr const char* kFixedModels =
        "phys_model avatar_barrier\n"
        "phys_box wall 0 2 1 3\n"
        "phys_box post 0 2 1 3 5 0 0\n"
        "phys_sphere knob 0 1.5 0 0 4\n"
        "phys_tri_info force_dome_amp\nphys_tri_num_tris 1\n"
        "phys_tri_vert_info 0 0 0 1 0 0 0 1 0\nphys_tri_end\n"
        "phys_model ams_fixed_moving\n"
        "phys_box ramp 0 2 1 1\nphys_cookie cargo_ramp_l\n"
        "phys_box both 0 2 1 1 3 0 0\nphys_cookie scoop_ramp\n"
        "phys_box nose 0 2 1 1 6 0 0\nphys_cookie front\n"
        "phys_model tank_traps_destroyed\nphys_cylinder trap 0 1 2\n"
        "phys_model ams\nphys_box root 10 1 1 1\n";

    // Calls the first form, which takes a type and a radius, with no turn and the origin as
    // defaults. Returns the number of records made, 0 when refused. The caller has to release them
    // through the factory.
    int32_t Form1(const char* model, RecordList& out, int32_t type = 1, float radius = 0,
                  BarrierTriangleSource* dome = nullptr, const Vector3d& at = {}) {
        const int32_t angles[3] = {0, 0, 0};
        return PhysicsFactory_C::Instance()->CreateFixedPhysics(InternName(model), at, angles, out,
                                                                type, radius, dome);
    }
};

// A full turn is 16384 angle units, so 4096 is a quarter. The model's quarter turn swings the
// primitive's offset (1, 0, 0) to (0, 1, 0), and adding the position gives (10, 1, 0). The
// primitive's own 1.5707963 radians is another quarter, so the two add up to a half turn, 8192.
TEST_F(PhysicsFixedModelsTest, APrimitiveIsPlacedByTheModelsTurnAndItsOwn) {
    PhysicsFactory_C& factory = World(kFixedModels);
    PhysicsPrimitiveDef primitive;
    primitive.SetPosition(1, 0, 0);
    primitive.SetOrientation(0, 0, 1.5707963f);
    const int32_t angles[3] = {0, 0, 4096};
    float transform[16];
    factory.PlaceFixedPrimitive(primitive, {10, 0, 0}, angles, transform);
    EXPECT_NEAR(transform[12], 10.0f, 1e-4f);
    EXPECT_NEAR(transform[13], 1.0f, 1e-4f);
    EXPECT_NEAR(transform[14], 0.0f, 1e-4f);
    Matrix expected;
    expected.SetRotationAngles(0, 0, 8192);
    // Rows are four floats apart in the transform, and the fourth column is left out of the
    // comparison.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(transform[r * 4 + c], expected.m[r][c], 1e-5f) << r << "," << c;
        }
    }
}

// Each placement makes three models, but wall and post are both 2 by 1 by 3 and use one box
// geometry, with one sphere beside it. The set is counted by its users: releasing the first
// placement leaves both geometries, and releasing the second removes the set and brings the counts
// back to the start.
TEST_F(PhysicsFixedModelsTest, TwoPlacementsShareOneGeometryPerDimension) {
    PhysicsFactory_C& factory = World(kFixedModels);
    physkit::Universe& kit = *factory.GetUniverse();
    const int32_t geometries = kit.GeometryCount();
    const int32_t models = factory.GetModelCount();
    RecordList first, second;
    ASSERT_EQ(Form1("avatar_barrier", first), 3);
    ASSERT_EQ(Form1("avatar_barrier", second), 3);
    EXPECT_EQ(kit.GeometryCount(), geometries + 2) << "one box and one sphere for all six";
    EXPECT_EQ(factory.GetModelCount(), models + 6);
    EXPECT_EQ(first[0]->model->GetGeometry(), second[0]->model->GetGeometry());
    factory.ReleaseFixedPhysics(first);
    EXPECT_TRUE(first.empty());
    EXPECT_NE(factory.FindGeometrySet(76), nullptr) << "the second placement still uses it";
    EXPECT_EQ(kit.GeometryCount(), geometries + 2);
    factory.ReleaseFixedPhysics(second);
    EXPECT_EQ(factory.FindGeometrySet(76), nullptr);
    EXPECT_EQ(kit.GeometryCount(), geometries);
    EXPECT_EQ(factory.GetModelCount(), models);
    EXPECT_TRUE(factory.StaticModels().empty());
}

// An override of 0 or below keeps the defined radius of 1.5, and a positive one replaces it. Types
// 1, 3 and 18 are stored as the record's kind, while 25 leaves the model without user data.
TEST_F(PhysicsFixedModelsTest, TheSphereOverrideAndTheKindsOfTheFirstForm) {
    World(kFixedModels);
    const struct {
        int32_t type;
        float override;
        float radius;
        int32_t kind;  // 0: no user data
    } cases[] = {{1, 0.0f, 1.5f, 1}, {3, 2.5f, 2.5f, 3}, {18, -1.0f, 1.5f, 18}, {25, 0, 1.5f, 0}};
    for (const auto& c : cases) {
        RecordList records;
        ASSERT_EQ(Form1("avatar_barrier", records, c.type, c.override), 3);
        // Looked up by geometry kind, so the test does not depend on the order of the records.
        const auto sphere = std::find_if(records.begin(), records.end(), [](auto* r) {
            return r->model->GetGeometry()->Kind() == physkit::GeometryKind::kSphere;
        });
        ASSERT_NE(sphere, records.end());
        const StaticModelRecord* knob = *sphere;
        EXPECT_FLOAT_EQ(knob->model->GetGeometry()->Radius(), c.radius) << c.type;
        if (c.kind == 0) {
            EXPECT_EQ(DataOf(knob), nullptr) << c.type;
        } else {
            ASSERT_NE(DataOf(knob), nullptr);
            EXPECT_EQ(DataOf(knob)->staticKind, c.kind);
            EXPECT_EQ(DataOf(knob)->staticRecord, knob);
        }
        // Releasing inside the loop drops the shared set, so a sphere of one radius is not there
        // to be reused by the next case.
        PhysicsFactory_C::Instance()->ReleaseFixedPhysics(records);
    }
}

TEST_F(PhysicsFixedModelsTest, AForceDomesSoupIsATriangleListOfItsTriangles) {
    PhysicsFactory_C& factory = World(kFixedModels);
    DomeSoup dome;
    RecordList records;
    // Type 11 with a triangle source gives one record. The list has room for 300 triangles
    // although this source holds one, and the user data keeps the source's address, so dome has to
    // live until the records are released.
    ASSERT_EQ(Form1("force_dome_amp", records, 11, 0, &dome), 1);
    physkit::Geometry* list = records[0]->model->GetGeometry();
    EXPECT_EQ(list->Kind(), physkit::GeometryKind::kTriangleList);
    EXPECT_EQ(list->MaxTriangles(), 300);
    EXPECT_EQ(DataOf(records[0])->staticKind, 11);
    EXPECT_EQ(DataOf(records[0])->triangleSource, &dome);
    EXPECT_FALSE(factory.ResizeFixedModel(records[0], 1, 2, 3)) << "a triangle list keeps its size";
    const int32_t geometries = factory.GetUniverse()->GeometryCount();
    factory.ReleaseFixedPhysics(records);
    EXPECT_EQ(factory.GetUniverse()->GeometryCount(), geometries - 1) << "lists are not shared";
}

// Goes through the three refusals in turn: a name without a share group, a name that has a group
// but no definition in this text, and a model count that would reach the limit. Tracing is
// switched on because the messages tell the cases apart; all of them return 0.
TEST_F(PhysicsFixedModelsTest, TheFirstFormRefusesWithItsTraceLines) {
    PhysicsFactory_C& factory = World(kFixedModels, true);
    RecordList records;
    EXPECT_EQ(Form1("no_such_group_model", records), 0);
    EXPECT_TRUE(Traced(
        "PhysicsFactory_C::CreateFixedPhysics('no_such_group_model'): Could not create physics "
        "model as you passed in an invalid type.\n"));
    EXPECT_EQ(Form1("vehicle_barrier", records), 0);
    EXPECT_TRUE(Traced(
        "PhysicsFactory_C::CreateFixedPhysics('vehicle_barrier'): The desired physics model does "
        "not exist.\n"));
    // Raises the counter without making models, which reaches the limit cheaply.
    while (factory.GetModelCount() < 796) {
        factory.CountModel();
    }
    EXPECT_EQ(Form1("avatar_barrier", records), 0) << "796 + 3 reaches 799";
    EXPECT_TRUE(Traced(
        "PhysicsFactory_C::CreateFixedPhysics('avatar_barrier'): Could not create physics model "
        "as we are out of models (this would crash Karma).\n"));
    (void)factory.ForgetModel();
    // One model was taken off the count, so 795 + 3 = 798 stays below 799 and the same request
    // passes.
    EXPECT_EQ(Form1("avatar_barrier", records), 3);
    factory.ReleaseFixedPhysics(records);
    // The counts added by hand have no models behind them, so no release would take them back.
    while (factory.GetModelCount() > 0) {
        (void)factory.ForgetModel();
    }
}

// The second form takes an owner in place of a type, and the kind comes from the share group: 105
// gives 20 and 69 gives none. The cookie sets the flags: cargo_ramp_l marks a ramp, scoop_ramp
// marks both ramp and scoop, and front marks neither.
TEST_F(PhysicsFixedModelsTest, TheSecondFormsCookiesFlagsAndKinds) {
    PhysicsFactory_C& factory = World(kFixedModels);
    WorldOwner& owner = Add();
    const int32_t angles[3] = {0, 0, 0};
    RecordList records;
    ASSERT_EQ(factory.CreateFixedPhysics(InternName("ams_fixed_moving"), {0, 0, 0}, angles,
                                         static_cast<PhysicsOwner*>(&owner), records),
              3);
    const struct {
        const char* cookie;
        uint8_t ramp;
        uint8_t scoop;
    } cases[] = {{"cargo_ramp_l", 1, 0}, {"scoop_ramp", 1, 1}, {"front", 0, 0}};
    for (const auto& c : cases) {
        const auto it = std::find_if(records.begin(), records.end(), [&](StaticModelRecord* r) {
            return r->cookie == InternName(c.cookie);
        });
        ASSERT_NE(it, records.end()) << c.cookie;
        EXPECT_EQ((*it)->ramp, c.ramp) << c.cookie;
        EXPECT_EQ((*it)->scoop, c.scoop) << c.cookie;
        EXPECT_EQ((*it)->owner, static_cast<PhysicsOwner*>(&owner));
        EXPECT_EQ(DataOf(*it)->staticKind, 20) << "group 105";
    }
    // A null owner is accepted. The result counts the records added by this call, 1, and not the
    // length of the list, 4.
    const int32_t appended = factory.CreateFixedPhysics(InternName("tank_traps_destroyed"),
                                                        {0, 0, 0}, angles, nullptr, records);
    ASSERT_EQ(appended, 1);
    ASSERT_EQ(records.size(), 4u) << "the second form appends";
    EXPECT_EQ(DataOf(records[3]), nullptr) << "group 69 has no kind";
    const int32_t geometries = factory.GetUniverse()->GeometryCount();
    // Released one at a time, which leaves the list itself full of dead pointers; they must not be
    // read afterwards.
    for (StaticModelRecord* record : records) {
        factory.ReleaseFixedModel(record, false);
    }
    EXPECT_EQ(factory.GetUniverse()->GeometryCount(), geometries - 4)
        << "the second form's geometries are the models' own";
    EXPECT_TRUE(factory.StaticModels().empty());
}

// Uses the second form because its geometry belongs to one model, so resizing the nose cannot
// change another shape.
TEST_F(PhysicsFixedModelsTest, MovesAndResizes) {
    PhysicsFactory_C& factory = World(kFixedModels);
    const int32_t angles[3] = {0, 0, 0};
    RecordList records;
    ASSERT_EQ(factory.CreateFixedPhysics(InternName("ams_fixed_moving"), {0, 0, 0}, angles, nullptr,
                                         records),
              3);
    StaticModelRecord* nose = nullptr;
    for (StaticModelRecord* r : records) {
        nose = r->cookie == InternName("front") ? r : nose;
    }
    ASSERT_NE(nose, nullptr);
    // Without the direct flag, the position is that of the whole model. The cookie picks out the
    // nose's primitive, whose offset of 6 is added: 100 + 6 = 106.
    factory.MoveFixedModel(nose, {100, 0, 0}, angles, InternName("ams_fixed_moving"), false);
    EXPECT_FLOAT_EQ(Translation(nose).x, 106.0f) << "placed by its primitive";
    EXPECT_FLOAT_EQ(nose->model->GetTransform().m[12], 106.0f);
    factory.MoveFixedModel(nose, {5, 6, 7}, angles, InternName("ams_fixed_moving"), true);
    EXPECT_FLOAT_EQ(Translation(nose).y, 6.0f) << "direct: the position itself";
    factory.MoveFixedModel(nose, {50, 0, 0}, angles, InternName("unknown"), false);
    // Stays at the 5 set by the direct move; had the call been carried out, x would be 56.
    EXPECT_FLOAT_EQ(Translation(nose).x, 5.0f) << "an unknown model moves nothing";
    // Moving a fixed model must leave it frozen.
    EXPECT_TRUE(nose->model->IsFrozen());
    EXPECT_TRUE(factory.ResizeFixedModel(nose, 4, 5, 6));
    EXPECT_FLOAT_EQ(nose->model->GetGeometry()->Dimensions().y, 5.0f);
    EXPECT_FALSE(factory.ResizeFixedModel(nullptr, 1, 1, 1));
    for (StaticModelRecord* record : records) {
        factory.ReleaseFixedModel(record, false);
    }
}

// The post stands at x = 5 and is 3 high around z = 0, so its top is at 1.5, right below the
// crate.
TEST_F(PhysicsFixedModelsTest, ACrateComesToRestOnAFixedBox) {
    PhysicsFactory_C& factory = World(kFixedModels);
    RecordList records;
    ASSERT_EQ(Form1("avatar_barrier", records, 1, 0, nullptr, {0, 0, 0}), 3);
    WorldOwner& crate = Placed({5.0f, 0, 3.0f});
    session.player = &crate;
    // These are two seconds of simulation. Without support the crate would fall about 19.6 in that
    // time, so a missed contact leaves it far below the lower bound.
    for (int frame = 0; frame < 120; ++frame) {
        factory.Process(1.0f / 60.0f);
    }
    Vector3d at;
    crate.physics->GetPosition(at);
    EXPECT_GT(at.z, 1.5f) << "held up by the post's top at 1.5";
    EXPECT_LT(at.z, 2.2f);
    factory.ReleaseFixedPhysics(records);
}

// --- The map's shapes around an instance -------------------------------------------------

TEST_F(PhysicsFixedModelsTest, GatheredShapesAreInsertedOnceAndRemovedWhenGone) {
    // Follows the shapes that a zone hands to one instance. An insert call adds what is not yet
    // held and returns how many were new; a remove call is given the current shapes and drops held
    // ones that are missing from them. The model count has to follow both.
    PhysicsFactory_C& factory = World(kFixedModels);
    WorldOwner& crate = Placed({0, 0, 0});
    Physics_C& physics = *crate.physics;
    const int32_t models = factory.GetModelCount();
    engine3d::CollisionCylinder cylinders[2];
    // Both cylinders share the value 7 and differ in the last number, which is the one the record
    // keeps and the one that tells them apart.
    cylinders[0] = {{1, 0, 0}, 2.0f, 0.5f, 0.25f, 7, 0x701};
    cylinders[1] = {{3, 0, 0}, 2.0f, 0.5f, 0.25f, 7, 0x702};
    engine3d::CollisionBox boxes[1];
    boxes[0].frame.SetIdentity();
    boxes[0].frame.SetTranslation({10, 0, 0});
    // In the box's own frame the height runs from 0 to 4 and the depth from -2 to 2, so the centre
    // is at z = 2 and the y size is 4.
    boxes[0].min = {-1, -2, 0};
    boxes[0].max = {1, 2, 4};
    boxes[0].owner2 = 0x801;
    engine3d::CollisionSphere spheres[1] = {{{0, 5, 0}, 1.0f, 1.0f, 0x901, 9}};
    EXPECT_EQ(physics.InsertNewCylindersIntoKarma(cylinders, 2), 2);
    EXPECT_EQ(physics.InsertNewCylindersIntoKarma(cylinders, 2), 0) << "held already";
    EXPECT_EQ(physics.InsertNewOBBsIntoKarma(boxes, 1), 1);
    EXPECT_EQ(physics.InsertNewSpheresIntoKarma(spheres, 1), 1);
    EXPECT_EQ(factory.GetModelCount(), models + 4);
    const StaticModelRecord* box = physics.staticBoxes[0];
    EXPECT_FLOAT_EQ(box->transform[14], 2.0f) << "moved to the box centre";
    EXPECT_FLOAT_EQ(box->model->GetGeometry()->Dimensions().y, 4.0f);
    EXPECT_EQ(DataOf(box)->staticKind, 30);
    // A box records the instance that gathered it, while a cylinder has user data with no such
    // owner.
    EXPECT_EQ(DataOf(box)->shapeOwner, &physics);
    EXPECT_EQ(DataOf(physics.staticCylinders[0])->shapeOwner, nullptr);
    // The list passed in is what still exists, so the cylinder missing from it, 0x701, is released
    // and 0x702 stays.
    EXPECT_EQ(physics.RemoveStaleCylinders(&cylinders[1], 1), 1) << "the first one is gone";
    ASSERT_EQ(physics.staticCylinders.size(), 1u);
    EXPECT_EQ(physics.staticCylinders[0]->shareGroup, 0x702);
    EXPECT_EQ(factory.GetModelCount(), models + 3);
    EXPECT_EQ(physics.RemoveStaleOBBs(boxes, 1), 0);
    // Deactivating gives up the shapes of the three lists together, and the count returns to its
    // value from before the first insert.
    physics.Deactivate();
    EXPECT_TRUE(physics.staticCylinders.empty());
    EXPECT_TRUE(physics.staticBoxes.empty());
    EXPECT_TRUE(physics.staticSpheres.empty());
    EXPECT_EQ(factory.GetModelCount(), models);
}

// The first sphere takes the count from 797 to 798. For the others, 798 + 1 is not below 799, so
// they are refused and the call returns 1, the number inserted.
TEST_F(PhysicsFixedModelsTest, ShapesPastTheModelBudgetAreRefusedAndTheRestTried) {
    PhysicsFactory_C& factory = World(kFixedModels, true);
    WorldOwner& crate = Placed({0, 0, 0});
    const int32_t start = factory.GetModelCount();
    while (factory.GetModelCount() < 797) {
        factory.CountModel();
    }
    engine3d::CollisionSphere spheres[3] = {{{0, 5, 0}, 1.0f, 1.0f, 1, 0},
                                            {{0, 7, 0}, 1.0f, 1.0f, 2, 0},
                                            {{0, 9, 0}, 1.0f, 1.0f, 3, 0}};
    EXPECT_EQ(crate.physics->InsertNewSpheresIntoKarma(spheres, 3), 1) << "797 + 1 < 799 once";
    EXPECT_TRUE(Traced(
        "PhysicsFactory_C::InsertNewSpheresIntoKarma(): Could not create a new sphere as we are "
        "out of models (this would crash Karma).\n"));
    // The real sphere goes first, as its release lowers the count itself. The loop then takes back
    // the counts added by hand and stops at start, because the crate's own models are still in
    // use.
    crate.physics->ReleaseStaticShapes();
    while (factory.GetModelCount() > start) {
        (void)factory.ForgetModel();
    }
}

}  // namespace
