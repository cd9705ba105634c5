/*
 * Builds physics instances from short phys_ scripts and checks what their motion calls leave on
 * bodies, joints and contact parameters. Models() must run before Make(), and warps and constraint
 * positions take hold after ActivateModel(). No test asks for a simulation step, so forces and
 * motor targets are read just as the setters left them. The mesh tests attach a recording owner,
 * which collects the bones and placements that one sync sends.
 */
#include <cmath>

#include "knclient/physics/PhysicsInstanceFixture.h"

namespace {

using PhysicsInstanceMotionTest = PhysicsInstanceFixture;

// A root box of mass 2 and a sphere one unit along x.
const char* const kPair = "phys_model apc\nphys_box root 2 1 1 1\nphys_sphere arm 2 0.25 1 0 0\n";

TEST_F(PhysicsInstanceMotionTest, RootJointIsOnWhileAnyOfItsSixStrengthsIsSet) {
    Models(kPair);
    Physics_C* instance = Make("apc");
    physkit::Constraint* joint = instance->GetRootJoint();
    ASSERT_NE(joint, nullptr);
    EXPECT_FALSE(joint->IsEnabled()) << "built free and disabled";
    // One strength is raised at a time, so an axis missing from the enable check fails under its
    // own number. Both setters feed the same joint: with v[4] set, the position call passes zeros
    // and the orientation call must switch the joint on.
    for (int axis = 0; axis < 6; ++axis) {
        float v[6] = {0, 0, 0, 0, 0, 0};
        v[axis] = 0.01f;
        instance->ConstrainPosition(v[0], v[1], v[2]);
        instance->ConstrainOrientation(v[3], v[4], v[5]);
        EXPECT_TRUE(joint->IsEnabled()) << axis;
        instance->ConstrainPosition(0, 0, 0);
        instance->ConstrainOrientation(0, 0, 0);
        EXPECT_FALSE(joint->IsEnabled()) << axis;
    }
    // The scale is not linear: 0.5 becomes 50000, but 1 becomes 1e10 and 2 the largest float. A
    // plain factor of 100000 would give 1 far too little strength.
    instance->ConstrainPosition(0.5f, 1, 2);
    const physkit::Vec3 s = joint->GetRPROLinearStrength();
    EXPECT_FLOAT_EQ(s.x, 50000);
    EXPECT_FLOAT_EQ(s.y, 1e10f);
    EXPECT_FLOAT_EQ(s.z, 3.4028235e38f);
}

TEST_F(PhysicsInstanceMotionTest, ConstraintPositionNeedsAnActiveInstance) {
    Models(kPair);
    Physics_C* instance = Make("apc");
    Vector3d before;
    instance->GetConstraintPosition(before);
    EXPECT_FALSE(instance->SetConstraintPosition({5, 6, 7}));
    Vector3d after;
    instance->GetConstraintPosition(after);
    EXPECT_EQ(after, before);
    instance->ActivateModel();
    EXPECT_TRUE(instance->SetConstraintPosition({5, 6, 7}));
    instance->GetConstraintPosition(after);
    EXPECT_EQ(after, (Vector3d{5, 6, 7}));
}

TEST_F(PhysicsInstanceMotionTest, CentreOfMassOffsetCountsFromOneHundredth) {
    struct Case {
        const char* offset;
        float x;
    };
    // The threshold applies to the size of the offset and includes 0.01 itself: 0.005 is dropped,
    // 0.02 puts the anchor at 1.02 and -0.01 puts it at 0.99.
    const Case cases[] = {{"0.005 0 0", 0}, {"0.02 0 0", 0.02f}, {"-0.01 0 0", -0.01f}};
    for (const Case& c : cases) {
        Models(std::string("phys_model apc\nphys_box root 2 1 1 1\nphys_com_offset ") + c.offset +
               "\n");
        Physics_C* instance = Make("apc");
        instance->ActivateModel();
        EXPECT_TRUE(instance->SetConstraintPosition({1, 1, 1}));
        Vector3d anchor;
        instance->GetConstraintPosition(anchor);
        EXPECT_NEAR(anchor.x, 1 + c.x, 1e-6) << c.offset;
        // Clears the fixture so the next round can define apc again. The framework calls
        // TearDown() once more after the test, so it must bear a second call.
        TearDown();
    }
}

TEST_F(PhysicsInstanceMotionTest, WarpPlacesPartsAlongThePrimaryBodysAxes) {
    Models(kPair);
    Physics_C* instance = Make("apc");
    instance->WarpToPosition({9, 9, 9}, false);
    EXPECT_EQ(V(Body(instance, "arm")->GetPosition()), (Vector3d{1, 0, 0})) << "inactive: nothing";
    instance->ActivateModel();
    // 16384 units make a full turn, so 4096 is 90 degrees. Turning first makes the next warp place
    // the arm by the turned axes, not by its scripted offset.
    const int32_t quarter[3] = {0, 0, 4096};
    instance->WarpToOrientation(quarter, false);
    instance->WarpToPosition({10, 0, 0}, false);
    const Vector3d arm = V(Body(instance, "arm")->GetPosition());
    physkit::Transform frame;
    instance->GetPrimaryBody()->GetTransform(frame);
    // m[0] and m[1] are the world x and y of the body's own x axis, along which the arm sits one
    // unit out. The absolute value leaves the sense of the turn open; the checks on the arm hold
    // for either.
    EXPECT_NEAR(std::fabs(frame.m[1]), 1, 1e-4) << "a quarter turn about z";
    EXPECT_NEAR(arm.x, 10 + frame.m[0], 1e-4);
    EXPECT_NEAR(arm.y, frame.m[1], 1e-4);
    EXPECT_EQ(V(instance->GetPrimaryBody()->GetPosition()), (Vector3d{10, 0, 0}));
    instance->WarpToPosition({20, 0, 0}, true);
    EXPECT_NEAR(Body(instance, "arm")->GetPosition().x, 10, 1e-4) << "root only";
}

TEST_F(PhysicsInstanceMotionTest, RotationalVelocityInAngleUnitsPerSecond) {
    Models(kPair);
    Physics_C* instance = Make("apc");
    // The rate is read as an angle from 0 to a full turn: -4096 wraps to 12288 units, three
    // quarters of a turn, giving +4.712 radians per second and not -1.571.
    const int32_t rates[3] = {-4096, 0, 0};
    instance->SetRotationalVelocity(rates);
    EXPECT_NEAR(instance->GetPrimaryBody()->GetAngularVelocity().x, 3 * 3.14159265f / 2, 1e-3);
    instance->GetPrimaryBody()->SetAngularVelocity({0, 0, 1});
    int32_t out[3];
    instance->GetRotationalVelocity(out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    // One radian is 16384 / (2 pi) = 2607.59 units; 2608 shows rounding where truncation would
    // give 2607.
    EXPECT_EQ(out[2], 2608);
}

TEST_F(PhysicsInstanceMotionTest, VelocityChangesBecomeForcesOfOneStep) {
    Models(kPair);
    Physics_C* instance = Make("apc");
    physkit::Body* root = instance->GetPrimaryBody();
    instance->AddVelocityChangeAgainstGravity({0, 0, 0});
    // Even a zero change leaves the force that cancels gravity: mass 2 * 9.81 = 19.62.
    EXPECT_NEAR(root->GetForce().z, 19.62f, 1e-4);
    root->ResetForces();
    instance->AddVelocityChange({1, 0, 0});
    // Force is mass * change / step, here 2 * 1 * 60 = 120. The arm has the same mass, so it must
    // show the same force.
    EXPECT_NEAR(root->GetForce().x, 120.0f, 1e-3);
    EXPECT_NEAR(Body(instance, "arm")->GetForce().x, 120.0f, 1e-3);
}

TEST_F(PhysicsInstanceMotionTest, FrictionAndRestitutionOnTheMaterialPair) {
    Models(
        "phys_model apc\nphys_box root 2 1 1 1\n"
        "phys_sphere wheel 1 0.5 1 1 0\nphys_carwheel joint root wheel\n");
    Physics_C* instance = Make("apc");
    ModelPart* joint = Part(instance, "joint");
    instance->SetPartFriction(joint, 0.7f);
    EXPECT_FLOAT_EQ(instance->GetPartFriction(joint), 0.7f);
    instance->SetFrictions(0.2f, 0.3f);
    EXPECT_FLOAT_EQ(instance->GetPartFriction(instance->GetRootPart()), 0.2f);
    instance->SetRestitution(-1);
    EXPECT_FLOAT_EQ(
        PhysicsFactory_C::Instance()->GetUniverse()->GetContactParams(0, 0)->restitution, 0.0f);
    EXPECT_FLOAT_EQ(instance->GetPartFriction(nullptr), -1.0f);
}

// --- Wheels and hinges ---------------------------------------------------------------

const char* const kWheels =
    "phys_model apc\nphys_box root 1000 2 4 1\n"
    "phys_sphere ball 20 0.4 1 1 0\nphys_box block 20 0.4 0.4 0.4 -1 1 0\n"
    "phys_sphere spring 20 0.4 1 -1 0\n"
    "phys_carwheel round root ball\nphys_carwheel square root block\n"
    "phys_springwheel springy root spring\n"
    "phys_box door 5 1 0.1 2 0 3 0\n"
    "phys_hinge hinge root door\nphys_hinge_limits -90 90\n";

// A wheel's radius depends on the body the joint holds: round and square are both car wheels, but
// square holds a box and answers false and -1. A spring wheel holding a sphere is accepted; a
// hinge and null are refused.
TEST_F(PhysicsInstanceMotionTest, WheelRadiusOnlyForSpheres) {
    Models(kWheels);
    Physics_C* car = Make("apc");
    ModelPart* square = Part(car, "square");
    EXPECT_FALSE(car->SetWheelRadius(square, 0.5f));
    EXPECT_FLOAT_EQ(car->GetWheelRadius(square), -1.0f);
    ModelPart* round = Part(car, "round");
    EXPECT_TRUE(car->SetWheelRadius(round, 0.5f));
    EXPECT_FLOAT_EQ(car->GetWheelRadius(round), 0.5f);
    const physkit::Vec3 i = Body(car, "ball")->GetInertiaDiagonal();
    EXPECT_FLOAT_EQ(i.x, 4.0f);
    EXPECT_FLOAT_EQ(i.z, 4.0f);
    EXPECT_FLOAT_EQ(round->suspension.stiffness, 50000.0f);
    EXPECT_FLOAT_EQ(car->GetSuspensionLowLimit(round), -0.375f);
    EXPECT_FLOAT_EQ(car->GetSuspensionHighLimit(round), 0.375f);
    EXPECT_TRUE(car->SetWheelRadius(Part(car, "springy"), 0.3f));
    EXPECT_FALSE(car->SetWheelRadius(Part(car, "hinge"), 0.3f));
    EXPECT_FALSE(car->SetWheelRadius(nullptr, 0.3f));
}

TEST_F(PhysicsInstanceMotionTest, SuspensionSettersReplaceOneValue) {
    Models(kWheels);
    Physics_C* car = Make("apc");
    ModelPart* round = Part(car, "round");
    // Copied by value, so the setter cannot alter it along with the part; a setter that reset the
    // other five values would be caught.
    const ModelPart::Suspension before = round->suspension;
    car->SetSuspensionLowLimit(round, -0.3f);
    EXPECT_FLOAT_EQ(round->suspension.low, -0.3f);
    EXPECT_FLOAT_EQ(round->suspension.high, before.high);
    EXPECT_FLOAT_EQ(round->suspension.reference, before.reference);
    EXPECT_FLOAT_EQ(round->suspension.stiffness, before.stiffness);
    EXPECT_FLOAT_EQ(round->suspension.damping, before.damping);
    EXPECT_FLOAT_EQ(round->suspension.softness, before.softness);
    EXPECT_FLOAT_EQ(car->GetSuspensionLowLimit(Part(car, "springy")), 0.0f);
}

TEST_F(PhysicsInstanceMotionTest, SteeringErrorIsClampedAndOnlyWheelsSteer) {
    Models(kWheels);
    Physics_C* car = Make("apc");
    ModelPart* round = Part(car, "round");
    float velocity, force;
    // Motor speed is eight times the steering error: from angle 0, a target of 0.25 gives 2, and
    // the capped -0.5 further down gives -4.
    car->SetModelSteeringAngle(round, 0.25f);
    round->carWheelJoint->GetSteeringMotor(velocity, force);
    EXPECT_NEAR(velocity, 2.0f, 1e-5);
    EXPECT_FLOAT_EQ(force, 1e12f);
    // 4 radians are 4 - 2 pi: the error is capped at -0.5.
    car->SetModelSteeringAngle(round, 4.0f);
    round->carWheelJoint->GetSteeringMotor(velocity, force);
    EXPECT_NEAR(velocity, -4.0f, 1e-5);
    traces.clear();
    car->SetModelSteeringAngle(Part(car, "springy"), 1.0f);
    EXPECT_TRUE(traces.empty());
    car->SetModelSteeringAngle(Part(car, "hinge"), 1.0f);
    EXPECT_TRUE(
        Traced("Physics_C::SetModelSteeringAngle(): This call is only valid for car wheel "
               "constraints.\n"));
    car->SetModelDesiredVelocityAndPower(Part(car, "hinge"), 1, 1);
    EXPECT_TRUE(
        Traced("Physics_C::SetModelDesiredVelocityAndPower(): This call is only valid "
               "for car wheel constraints.\n"));
    car->SetModelDesiredVelocityAndPower(round, 12, 300);
    round->carWheelJoint->GetDriveMotor(velocity, force);
    EXPECT_FLOAT_EQ(velocity, 12);
    EXPECT_FLOAT_EQ(force, 300);
}

TEST_F(PhysicsInstanceMotionTest, WheelFlagsComeFromTheDefinition) {
    // The added line lands on the hinge, the last primitive in kWheels, so round gets no drive
    // flag from it. The spring wheel drives and steers without any such line.
    Models(std::string(kWheels) + "phys_carwheel_drives 1\n");
    Physics_C* car = Make("apc");
    const StringRef apc = InternName("apc");
    EXPECT_TRUE(car->IsDrivingWheel(apc, InternName("springy")));
    EXPECT_TRUE(car->IsSteeringWheel(apc, InternName("springy")));
    EXPECT_FALSE(car->IsDrivingWheel(apc, InternName("round")));
    EXPECT_FALSE(car->IsBrakingWheel(apc, InternName("hinge")));
    EXPECT_FALSE(car->IsDrivingWheel(InternName("nothing"), InternName("round")));
}

TEST_F(PhysicsInstanceMotionTest, DriveHingeServosTowardTheTarget) {
    struct Case {
        int32_t target;
        float velocity;
    };
    // Speed is 25 times the error in radians, limited to 625. A target of 90000 units is 34.5
    // radians, which would give 863 and is cut. It is not wrapped to one turn first: the remaining
    // 8080 units would give about 77.
    const Case cases[] = {{4096, 25.0f * 1.5707964f}, {90000, 625.0f}, {-2048, -25.0f * 0.785398f}};
    Models(kWheels);
    Physics_C* car = Make("apc");
    car->ActivateModel();
    ModelPart* hinge = Part(car, "hinge");
    for (const Case& c : cases) {
        car->DriveHinge(hinge, c.target, 500, false, 0, false);
        float velocity, force;
        bool on = false;
        hinge->hingeJoint->GetLimitMotor(velocity, force, on);
        EXPECT_TRUE(on);
        EXPECT_NEAR(velocity, c.velocity, 1e-3) << c.target;
        EXPECT_FLOAT_EQ(force, 500);
    }
    car->DriveHinge(hinge, 4096, 80, false, 0, true);
    float velocity, force;
    bool on = false;
    hinge->hingeJoint->GetLimitMotor(velocity, force, on);
    EXPECT_EQ(velocity, 0);
    EXPECT_FLOAT_EQ(force, 80);
    // A snap makes the target the hinge's angle: no error remains.
    car->DriveHinge(hinge, 2048, 10, true, 0, false);
    car->DriveHinge(hinge, 2048, 10, false, 0, false);
    hinge->hingeJoint->GetLimitMotor(velocity, force, on);
    EXPECT_NEAR(velocity, 0, 1e-3);
}

// --- Mesh synchronisation ------------------------------------------------------------

class PhysicsMeshSyncTest : public PhysicsInstanceFixture {
protected:
    // A vehicle whose wheel hangs under the root with a low limit z of -0.2;
    // its bones are given as a mesh would resolve them.
    Physics_C* Vehicle(RecordingOwner& owner) {
        Models(
            "phys_model apc\nphys_box root 100 2 2 1\n"
            "phys_sphere wheel 10 0.3 1 0 -1\nphys_offset_lowlimit -1 -1 -0.2\n"
            "phys_rpro arm root wheel\nphys_rpro_linearstrength 2 2 2\n");
        Physics_C* instance = Make("apc");
        // Static because the mesh handle keeps its address and the instance outlives this call.
        static engine3d::HandleRecord record;
        instance->mesh = engine3d::E3DHandle{&record, 0};
        ModelPart* wheel = Part(instance, "wheel");
        // List 0 holds the bones that take a position, list 3 those that take a rotation. The 0 is
        // there to be skipped: the sync must send bone 4 alone.
        wheel->boneLists[0] = {0, 4};
        wheel->boneLists[3] = {5};
        instance->SetOwner(&owner);
        instance->ActivateModel();
        return instance;
    }
};

TEST_F(PhysicsMeshSyncTest, WheelBelowItsLimitIsClampedOnBonesAndBody) {
    RecordingOwner& owner = Owner(PhysicsOwner::Kind::kVehicle);
    owner.local = true;
    Physics_C* instance = Vehicle(owner);
    physkit::Body* wheel = Body(instance, "wheel");
    // The wheel rests at z = -1, so -1.3 is an offset of -0.3, below the limit of -0.2. The sync
    // sends the clamped -0.2 to the bone and writes -1.2 back to the body, which keeps the two
    // together.
    wheel->SetPosition({1, 0, -1.3f});
    instance->SyncMeshToPhysics();
    ASSERT_EQ(owner.boneCalls, 1);
    ASSERT_EQ(owner.positionBones, (std::vector<int32_t>{4}));
    EXPECT_NEAR(owner.positions[0].z, -0.2f, 1e-5);
    EXPECT_NEAR(wheel->GetPosition().z, -1.2f, 1e-5);
    EXPECT_EQ(owner.rotationBones, (std::vector<int32_t>{5}));
    EXPECT_EQ(owner.positionCalls, 1);
    EXPECT_EQ(owner.orientationCalls, 1);
}

TEST_F(PhysicsMeshSyncTest, RemoteVehicleGetsPositionBonesOnly) {
    RecordingOwner& owner = Owner(PhysicsOwner::Kind::kVehicle);
    owner.takesOrientation = false;
    Physics_C* instance = Vehicle(owner);
    instance->SyncMeshToPhysics();
    EXPECT_EQ(owner.boneCalls, 1);
    EXPECT_EQ(owner.positionBones.size(), 1u);
    EXPECT_TRUE(owner.rotationBones.empty());
    EXPECT_EQ(owner.orientationCalls, 0);
}

TEST_F(PhysicsMeshSyncTest, BonesOfIndexZeroStillMakeOneCall) {
    RecordingOwner& owner = Owner(PhysicsOwner::Kind::kAvatar);
    Physics_C* instance = Vehicle(owner);
    // Both lists are empty once index 0 is skipped, yet the owner is still called, so it must cope
    // with empty lists.
    Part(instance, "wheel")->boneLists[0] = {0};
    Part(instance, "wheel")->boneLists[3] = {0};
    instance->SyncMeshToPhysics();
    EXPECT_EQ(owner.boneCalls, 1);
    EXPECT_TRUE(owner.positionBones.empty());
    EXPECT_TRUE(owner.rotationBones.empty());
}

TEST_F(PhysicsMeshSyncTest, WithoutRootItReportsWithoutOwnerItIsSilent) {
    // apc has no primitive called root, which brings the report; ams has one but no owner, and the
    // sync returns quietly. Clearing the traces after Make() leaves out messages from building.
    Models("phys_model apc\nphys_box body 1 1 1 1\nphys_model ams\nphys_box root 1 1 1 1\n");
    Physics_C* rootless = Make("apc");
    traces.clear();
    rootless->SyncMeshToPhysics();
    EXPECT_EQ(LastTrace(), "Physics_C::SyncMeshToPhysics(): Physics model has no mesh.\n");
    Physics_C* ownerless = Make("ams");
    traces.clear();
    ownerless->SyncMeshToPhysics();
    EXPECT_TRUE(traces.empty());
}

TEST(PhysicsClampToPartLimits, ClampsEachAxisAndSaysWhetherItDid) {
    ModelPart part;
    part.lowLimit = {-1, -1, -0.2f};
    part.highLimit = {1, 1, 0.5f};
    // The clamp works from the part's limits alone, so a bare instance will do. Axes are treated
    // one by one (2 to 1, -3 to -1, 0.6 to 0.5), and true means at least one changed.
    Physics_C instance;
    Vector3d inside{0.5f, -0.5f, 0};
    EXPECT_FALSE(instance.ClampToPartLimits(inside, &part));
    EXPECT_EQ(inside, (Vector3d{0.5f, -0.5f, 0}));
    Vector3d outside{2, -3, 0.6f};
    EXPECT_TRUE(instance.ClampToPartLimits(outside, &part));
    EXPECT_EQ(outside, (Vector3d{1, -1, 0.5f}));
    EXPECT_FALSE(instance.ClampToPartLimits(outside, nullptr));
}

}  // namespace
