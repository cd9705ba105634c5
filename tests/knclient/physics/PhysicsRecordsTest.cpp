/*
 * Takes records from the shared pools, spoils them, returns them and takes them again to see that
 * a taken record starts from its defaults. The pools outlive a single test, so a test has to give
 * back what it took: two checks compare a count with that of a wholly free pool. The other tests
 * work on a Universe of their own or on local records, and pin down thresholds by trying a value
 * on either side of them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "knclient/physics/ModelPart.h"
#include "knclient/physics/PhysicsModelDef.h"
#include "knclient/physics/PhysicsPartTools.h"
#include "knclient/physics/PhysicsPools.h"
#include "knclient/physics/SharedGeometrySet.h"
#include "platform/physkit/PhysKit.h"

namespace {

TEST(ModelPartPool, TakenPartIsResetWhateverItHeld) {
    ModelPart* part = TakeModelPart();
    ASSERT_NE(part, nullptr);
    part->flags = 0xFFFF;
    part->highLimit = {1, 2, 3};
    part->aggregateIndex = 5;
    part->members.push_back(part);
    part->boneLists[2].push_back(7);
    part->relativeTransform[12] = 9;
    ReturnModelPart(part);
    ModelPart* again = TakeModelPart();
    // The pool hands out the part returned last, which is what makes the checks below look at the
    // spoiled memory and not at a fresh part.
    EXPECT_EQ(again, part);
    EXPECT_EQ(again->flags, 0x30u);
    // A reset joint range runs from the lowest to the highest float, so a part without limits of
    // its own is not restricted. Zeros here would mean a locked joint.
    EXPECT_EQ(again->highLimit.x, 3.4028235e38f);
    EXPECT_EQ(again->lowLimit.z, -3.4028235e38f);
    EXPECT_EQ(again->model, nullptr);
    EXPECT_EQ(again->hingeJoint, nullptr);
    EXPECT_TRUE(again->members.empty());
    EXPECT_TRUE(again->boneLists[2].empty());
    EXPECT_FALSE(again->IsAggregate());
    EXPECT_EQ(again->relativeTransform[12], 0.0f);
    EXPECT_EQ(again->relativeTransform[0], 1.0f);
    ReturnModelPart(again);
    // A second return is refused and the counts stay right.
    const size_t free = PhysicsPools::Instance().Parts().FreeCount();
    ReturnModelPart(again);
    EXPECT_EQ(PhysicsPools::Instance().Parts().FreeCount(), free);
    // Holds only if no earlier test in the process kept a part.
    EXPECT_EQ(free, PhysicsPools::kModelParts);
}

TEST(ModelPartPool, OffsetAndRotationSetTheirFlagsOnlyWhenTheyMatter) {
    ModelPart part;
    part.SetOffset({0.000005f, 0, 0});
    EXPECT_EQ(part.flags & ModelPart::kHasRestPosition, 0u);
    // The threshold lies above 0.000005 and no higher than 0.00001, so this value already counts
    // as an offset.
    part.SetOffset({0.00001f, 0, 0});
    EXPECT_NE(part.flags & ModelPart::kHasRestPosition, 0u);
    EXPECT_EQ(part.restPosition.x, 0.00001f);
    part.SetRotation(0, 0, 0);
    EXPECT_EQ(part.flags & ModelPart::kHasRestRotation, 0u);
    // A z of 0.7071068 is the sine of 45 degrees, half the angle turned: 4096 units are a quarter
    // turn and 16384 a full one.
    part.SetRotation(0, 0, 4096);
    EXPECT_NE(part.flags & ModelPart::kHasRestRotation, 0u);
    EXPECT_NEAR(part.restRotation.z, 0.7071068f, 1e-5f);
    EXPECT_EQ(part.restRotationConjugate.z, -part.restRotation.z);
    EXPECT_EQ(part.restRotationConjugate.w, part.restRotation.w);

    ModelPart parent, joint;
    // The parent has no rotation, so the relative rotation is simply that of the child.
    joint.SetRelativeRotation(&parent, &part);
    EXPECT_NEAR(joint.jointRestRotation.z, 0.7071068f, 1e-5f);
    EXPECT_NEAR(joint.jointRestRotationConjugate.z, -0.7071068f, 1e-5f);
    ModelPart untouched;
    // The child's w is about 0.7071, so a w of 1 shows that without a parent the joint keeps the
    // identity.
    untouched.LinkParentChild(nullptr, &part);
    EXPECT_EQ(untouched.jointRestRotation.w, 1.0f);
}

TEST(StaticModelPool, The513thRecordIsNullUntilOneReturns) {
    std::vector<StaticModelRecord*> taken;
    for (size_t i = 0; i < PhysicsPools::kStaticModelRecords; ++i) {
        StaticModelRecord* record = TakeStaticModelRecord();
        ASSERT_NE(record, nullptr) << i;
        taken.push_back(record);
    }
    EXPECT_EQ(TakeStaticModelRecord(), nullptr);
    taken[100]->shareGroup = 7;
    taken[100]->transform[13] = 4;
    ReturnStaticModelRecord(taken[100]);
    // With the pool used up, the record just returned is the only free one, so it must come back,
    // and cleared.
    StaticModelRecord* back = TakeStaticModelRecord();
    EXPECT_EQ(back, taken[100]);
    EXPECT_EQ(back->shareGroup, 0);
    EXPECT_EQ(back->transform[13], 0.0f);
    // Record 100 was taken again above, so each record is in use here and is returned exactly
    // once.
    for (StaticModelRecord* record : taken) {
        ReturnStaticModelRecord(record);
    }
    EXPECT_EQ(PhysicsPools::Instance().StaticModels().UsedCount(), 0u);
}

TEST(CollisionZonePool, TakenZoneQueriesNowhere) {
    ClientCollisionZone* zone = TakeCollisionZone();
    ASSERT_NE(zone, nullptr);
    zone->queryPosition = {1, 2, 3};
    ReturnCollisionZone(zone);
    zone = TakeCollisionZone();
    EXPECT_EQ(zone->queryPosition.x, -1.0e9f);
    ReturnCollisionZone(zone);
}

TEST(RPROStrengths, MapAndSwitchTheConstraint) {
    auto universe = physkit::Universe::Create({});
    ASSERT_NE(universe, nullptr);
    physkit::Body* body = universe->CreateBody();
    physkit::Constraint* rpro =
        universe->CreateConstraint(physkit::ConstraintKind::kRPRO, body, nullptr);
    SetRPROLinearStrength(rpro, 0.5f, 1, 2);
    const physkit::Vec3 s = rpro->GetRPROLinearStrength();
    EXPECT_FLOAT_EQ(s.x, 50000);
    EXPECT_FLOAT_EQ(s.y, 1e10f);
    EXPECT_EQ(s.z, 3.4028235e38f);
    EXPECT_TRUE(rpro->IsEnabled());
    // The constraint goes off only with both strengths at zero; the checks below turn it on again
    // through the angular one alone.
    SetRPROLinearStrength(rpro, 0, 0, 0);
    SetRPROAngularStrength(rpro, 0, 0, 0);
    EXPECT_FALSE(rpro->IsEnabled());
    // A strength this small counts as none and does not enable the constraint.
    SetRPROLinearStrength(rpro, 0.005f, 0, 0);
    EXPECT_FALSE(rpro->IsEnabled());
    SetRPROAngularStrength(rpro, 0, 1.5f, 0);
    EXPECT_TRUE(rpro->IsEnabled());
    EXPECT_FLOAT_EQ(rpro->GetRPROAngularStrength().y, 1e10f);
}

TEST(SharedGeometrySet, FindsWithinTheTolerance) {
    auto universe = physkit::Universe::Create({});
    SharedGeometrySet set(universe.get());
    physkit::Geometry* near = universe->CreateBox(2.00005f, 4, 6);
    physkit::Geometry* far = universe->CreateBox(2.0002f, 4, 6);
    // The entry 0.0002 off goes in first and must not match, while the one 0.00005 off must: the
    // tolerance lies between the two.
    set.Add(far, SharedGeometrySet::kBox, 2.0002f, 4, 6);
    EXPECT_EQ(set.Find(SharedGeometrySet::kBox, 2, 4, 6), nullptr);
    set.Add(near, SharedGeometrySet::kBox, 2.00005f, 4, 6);
    EXPECT_EQ(set.Find(SharedGeometrySet::kBox, 2, 4, 6), near);
    EXPECT_EQ(set.Find(SharedGeometrySet::kSphere, 2, 4, 6), nullptr);
    // Kind 4 is not accepted, so the count stays at the two boxes.
    set.Add(near, 4, 1, 1, 1);
    EXPECT_EQ(set.EntryCount(), 2u);
    set.SetGroup(109);
    // A negative group is ignored. The smaller 108 below does replace 109, so the set keeps the
    // latest group and not the highest.
    set.SetGroup(-1);
    EXPECT_EQ(set.GetGroup(), 109);
    set.SetGroup(108);
    EXPECT_EQ(set.GetGroup(), 108);
}

TEST(PhysicsModelDefRecords, CopyHasNoTextureTransformsAndItsOwnShapes) {
    PhysicsPrimitiveDef source;
    source.sphere = std::make_unique<SphereDef>();
    source.sphere->radius = 3;
    source.sphere->radiusSquared = 1;  // stale on purpose
    source.SetPosition(1, 2, 3);
    ASSERT_TRUE(source.AddTextureTransform("m", "x", "u", 1));
    ASSERT_TRUE(source.AddTextureTransform("m", "y", "v", 2));
    PhysicsPrimitiveDef copy(source);
    EXPECT_EQ(copy.textureTransformCount, 0);
    ASSERT_TRUE(copy.sphere);
    EXPECT_NE(copy.sphere.get(), source.sphere.get());
    EXPECT_EQ(copy.sphere->centre, (PhysVec3{1, 2, 3}));
    // The copy works the square out from the radius, 3 * 3 = 9, and does not take over the 1.
    EXPECT_EQ(copy.sphere->radiusSquared, 9);

    PhysicsPrimitiveDef box;
    box.box = std::make_unique<BoxDef>();
    box.box->minimum = {-1, -1, -1};
    box.box->maximum = {1, 1, 1};
    // Moving the primitive shifts both corners: x goes from -1 to 4 and from 1 to 6, and the size
    // stays 2.
    box.SetPosition(5, 0, 0);
    EXPECT_EQ(box.box->minimum, (PhysVec3{4, -1, -1}));
    EXPECT_EQ(box.box->maximum, (PhysVec3{6, 1, 1}));
}

}  // namespace
