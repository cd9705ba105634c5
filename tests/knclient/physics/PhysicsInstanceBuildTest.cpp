/*
 * Checks what creating an instance makes of a model text: bodies with mass and inertia, joints
 * with limits, aggregates, flags, shared geometry and the messages for what cannot be built. A
 * test usually passes phys_ text to Models, which builds the factory, and then calls Make for an
 * instance of a named model. The parts are then looked up by name and compared with values worked
 * out by hand. Most instances stay inactive, since the results are there as soon as creation
 * returns.
 */
#include <cmath>

#include "knclient/physics/PhysicsInstanceFixture.h"
#include "knclient/physics/PhysicsModelDef.h"

namespace {

using PhysicsInstanceBuildTest = PhysicsInstanceFixture;

// A four-wheeled car: the chassis is the root, the wheels spheres.
const char* const kCar =
    "phys_model apc\n"
    "phys_box root 1000 2 4 1 0 0 1\nphys_end_info\n"
    "phys_sphere wheel1 20 0.4 1 1.5 0.4\nphys_cookie wheel_dirt_right_rear\nphys_end_info\n"
    "phys_sphere wheel2 20 0.4 -1 1.5 0.4\nphys_end_info\n"
    "phys_sphere wheel3 20 0.4 1 -1.5 0.4\nphys_end_info\n"
    "phys_sphere wheel4 20 0.4 -1 -1.5 0.4\nphys_end_info\n"
    "phys_carwheel joint1 root wheel1\nphys_carwheel_steers 1\n"
    "phys_carwheel joint2 root wheel2\n"
    "phys_carwheel joint3 root wheel3\n"
    "phys_carwheel joint4 root wheel4\n";

// One primitive of each shape is built as the root, so the primary body's inertia, the area and
// the mass all come from that single shape. The names are ones the factory accepts; a model called
// "nameless" is refused further down although its text is well formed.
TEST_F(PhysicsInstanceBuildTest, InertiaAndAreaOfEachShape) {
    struct Case {
        const char* model;
        Vector3d inertia;
        float area;
    };
    Models(
        "phys_model apc\nphys_box root 12 1 2 3\n"
        "phys_model ant\nphys_cylinder root 12 2 3\n"
        "phys_model ams\nphys_sphere root 10 2\n");
    // The box has mass 12 and sides 1, 2, 3, so its inertia is 12/12 x (4 + 9) = 13, then 1 + 9 =
    // 10 and 1 + 4 = 5. The cylinder's 21 is 12/12 x (3 x 2 x 2 + 3 x 3). Cylinder and sphere both
    // have radius 2 and so share the area pi x 4.
    const Case cases[] = {{"apc", {13, 10, 5}, 6.0f},
                          {"ant", {12, 21, 21}, 3.14159f * 4},
                          {"ams", {8, 8, 8}, 3.14159f * 4}};
    for (const Case& c : cases) {
        Physics_C* instance = Make(c.model);
        ASSERT_NE(instance->GetPrimaryBody(), nullptr) << c.model;
        const physkit::Vec3 i = instance->GetPrimaryBody()->GetInertiaDiagonal();
        EXPECT_NEAR(i.x, c.inertia.x, 1e-4) << c.model;
        EXPECT_NEAR(i.y, c.inertia.y, 1e-4) << c.model;
        EXPECT_NEAR(i.z, c.inertia.z, 1e-4) << c.model;
        EXPECT_NEAR(instance->GetArea(), c.area, 1e-4) << c.model;
        // The second letter tells the sphere model "ams", of mass 10, from the other two, which
        // have mass 12.
        EXPECT_FLOAT_EQ(instance->GetMass(), c.model[1] == 'm' ? 10.0f : 12.0f);
    }
}

TEST_F(PhysicsInstanceBuildTest, CarWheelSuspensionFromTheChassisShare) {
    Models(kCar);
    Physics_C* car = Make("apc");
    ModelPart* joint = Part(car, "joint1");
    ASSERT_NE(joint, nullptr);
    ASSERT_NE(joint->carWheelJoint, nullptr);
    // Each of the four wheels carries a quarter of the chassis, 1000 / 4 = 250. The stiffness is
    // then 250 x 9.81 x 2 / 0.84 = 5839.29 and the damping sqrt(250 x 5839.29) x 1.5 = 1812.35.
    EXPECT_NEAR(joint->suspension.stiffness, 5839.29f, 0.01f);
    EXPECT_NEAR(joint->suspension.damping, 1812.35f, 0.01f);
    EXPECT_NEAR(car->GetSuspensionReference(joint), -0.1f, 1e-5);
    // The limits lie 0.7 to either side of the reference of -0.1: -0.1 - 0.7 = -0.8 and -0.1 + 0.7
    // = 0.6.
    EXPECT_NEAR(car->GetSuspensionLowLimit(joint), -0.8f, 1e-5);
    EXPECT_NEAR(car->GetSuspensionHighLimit(joint), 0.6f, 1e-5);
    EXPECT_EQ(joint->parent, car->GetRootPart());
    EXPECT_EQ(joint->child, Part(car, "wheel1"));
    // The joint hangs the wheel under the chassis in the part tree, so the wheel's parent is the
    // root part and not the joint.
    EXPECT_EQ(Part(car, "wheel1")->parent, car->GetRootPart());
    // The kit gets the stops around the built position.
    float k, d, lower, upper;
    joint->carWheelJoint->GetSuspension(k, d, lower, upper);
    // These are the same stops as above with the reference taken off: -0.8 + 0.1 = -0.7 and 0.6 +
    // 0.1 = 0.7.
    EXPECT_NEAR(lower, -0.7f, 1e-5);
    EXPECT_NEAR(upper, 0.7f, 1e-5);
}

// The limit blocks of the other jointed parts.  Spring wheel: hard below,
// above a spring of one eighth of the chassis (k = 100 x 9.81 x 2 / 0.84,
// d = sqrt(100 k) x 1.5) with the softness as its restitution, and its motor
// on; prismatic wheel: hard below at 0, a weak spring above at
// r - chassis height + travel, where the built pose reads; hinge: hard stops.
TEST_F(PhysicsInstanceBuildTest, WheelAndHingeLimitBlocks) {
    const float hard = ModelPart::kNoLimit;
    Models(
        "phys_model apc\nphys_box root 800 2 4 1 0 0 1\nphys_end_info\n"
        "phys_sphere spring 20 0.4 1 1 0.4\nphys_end_info\n"
        "phys_sphere slide 20 0.4 -1 1 0.4\nphys_end_info\n"
        "phys_box door 5 1 0.1 2 0 3 0\nphys_end_info\n"
        "phys_springwheel springy root spring\n"
        "phys_prismaticwheel slider root slide\n"
        "phys_hinge hinge root door\nphys_hinge_limits -90 90\n");
    Physics_C* car = Make("apc");
    struct Case {
        const char* part;
        physkit::SingleLimit lower, upper;
        float position;
        bool motor;
        float velocity, force;
    };
    // The chassis weighs 800, and an eighth of it is 100. That gives k of about 2335.7 and d =
    // sqrt(100 x 2335.7) x 1.5, about 724.9.
    const float k = 100 * 9.81f * 2 / 0.84f;
    const float d = std::sqrt(100 * k) * 1.5f;
    // The columns are the lower stop, the upper stop, the position the joint reads in its built
    // pose, and the motor with its velocity and force. A stop is written as position, stiffness,
    // damping and restitution. The hinge's 1.5707964 is the 90 degrees of the text in radians.
    const Case cases[] = {
        {"springy", {-0.8f, hard, hard, 0}, {0.6f, k, d, 0.005f}, 0.4f, true, 20, 30},
        {"slider", {0, hard, 1, 0.2f}, {0.6f, 1, 0.1f, 0.2f}, 0.6f, false, 0, 0},
        {"hinge",
         {-1.5707964f, hard, 1000, 0.03f},
         {1.5707964f, hard, 1000, 0.03f},
         0,
         false,
         0,
         0},
    };
    for (const Case& c : cases) {
        ModelPart* part = Part(car, c.part);
        ASSERT_NE(part, nullptr) << c.part;
        // A part holds its joint in the field for that kind and leaves the others null, so the
        // first one set is the joint to test. The common base type lets one loop read the limits
        // of all three.
        physkit::Constraint* joint = part->springWheelJoint != nullptr ? part->springWheelJoint
                                     : part->prismaticWheelJoint != nullptr
                                         ? part->prismaticWheelJoint
                                         : part->hingeJoint;
        ASSERT_NE(joint, nullptr) << c.part;
        physkit::SingleLimit lower, upper;
        joint->GetLimits(lower, upper);
        for (const auto& [got, want] : {std::pair{lower, c.lower}, std::pair{upper, c.upper}}) {
            EXPECT_NEAR(got.stop, want.stop, 1e-4f) << c.part;
            // The tolerance grows with the expected value because the stiffnesses run from 1 up to
            // the hard-stop constant, where a fixed tolerance would be either too loose or too
            // strict.
            EXPECT_NEAR(got.stiffness, want.stiffness, want.stiffness * 1e-5f) << c.part;
            EXPECT_NEAR(got.damping, want.damping, want.damping * 1e-5f) << c.part;
            EXPECT_NEAR(got.restitution, want.restitution, 1e-6f) << c.part;
        }
        EXPECT_TRUE(joint->LimitsActive()) << c.part;
        EXPECT_NEAR(joint->GetLimitPosition(), c.position, 1e-4f) << c.part;
        float velocity = -1, force = -1;
        // Starts as the opposite of what is expected, so a call that leaves the flag untouched
        // fails the check.
        bool on = !c.motor;
        joint->GetLimitMotor(velocity, force, on);
        EXPECT_EQ(on, c.motor) << c.part;
        if (c.motor) {
            EXPECT_FLOAT_EQ(velocity, c.velocity);
            EXPECT_FLOAT_EQ(force, c.force);
        }
    }
}

// The flags come from words found inside the cookie, and several words add up: "dirt" gives 0x02,
// "right" 0x04 and "rear" 0x08, so the first case must show 0x0e. The clear column names bits that
// must stay off, which guards against a word matching too much.
TEST_F(PhysicsInstanceBuildTest, PartFlagsFromCookies) {
    struct Case {
        const char* cookie;
        uint32_t set;
        uint32_t clear;
    };
    const Case cases[] = {
        {"wheel_dirt_right_rear", 0x02 | 0x04 | 0x08, 0x400},
        {"Frame_Shield", 0x800, 0x02},
        {"ROOT", 0x2000, 0x800},
        {"left_feeler_right", 0x400 | 0x04, 0x02},
        {"Dirtpile_Right_q7", 0, 0x02 | 0x04},  // substrings are case-sensitive
        {"big_head", 0x1000, 0},
        {"feetland_rear", 0x02 | 0x08, 0x04},
    };
    std::string text = "phys_model apc\n";
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The spheres have radius 0.5 and stand 3 apart along x, each under its own name, so that
        // every case can be found again.
        text += "phys_sphere s" + std::to_string(i) + " 1 0.5 " + std::to_string(i * 3) +
                "\nphys_cookie " + cases[i].cookie + "\n";
    }
    Models(text);
    Physics_C* instance = Make("apc");
    for (size_t i = 0; i < std::size(cases); ++i) {
        ModelPart* part = Part(instance, ("s" + std::to_string(i)).c_str());
        ASSERT_NE(part, nullptr);
        // The whole mask is compared, so one missing bit fails. For a case whose set mask is 0
        // this line proves nothing and the clear check does the work.
        EXPECT_EQ(part->flags & cases[i].set, cases[i].set) << cases[i].cookie;
        EXPECT_EQ(part->flags & cases[i].clear, 0u) << cases[i].cookie;
        // The definition's collision flags come along.
        EXPECT_EQ(part->flags & 0x30, 0x30u);
    }
}

TEST_F(PhysicsInstanceBuildTest, WithoutRootThereIsNoRootPartOrJoint) {
    Models("phys_model apc\nphys_box body 10 1 1 1\n");
    Physics_C* instance = Make("apc");
    EXPECT_EQ(instance->GetRootPart(), nullptr);
    EXPECT_EQ(instance->GetRootJoint(), nullptr);
    // Filled with sevens so that the zero position below must have been written by the call.
    Vector3d p{7, 7, 7};
    instance->GetPosition(p);
    EXPECT_EQ(p, (Vector3d{0, 0, 0}));
    // Drops the messages of the build, so what is found below came from the two calls that follow.
    traces.clear();
    instance->GetVelocityVector(p);
    instance->ConstrainPosition(1, 1, 1);
    EXPECT_TRUE(
        Traced("Physics_C::GetVelocityVector(): No primary model defined for this object.\n"));
    EXPECT_TRUE(Traced("Physics_C::ConstrainPosition(): Object does not have a constraint.\n"));
    // Active, a constraint position is a teleport.
    instance->ActivateModel();
    EXPECT_TRUE(instance->SetConstraintPosition({3, 4, 5}));
    EXPECT_EQ(V(Body(instance, "body")->GetPosition()), (Vector3d{3, 4, 5}));
}

// Dynamics-only primitives, even one named root, leave no part behind, so an instance may have an
// empty parts list and no root part.
TEST_F(PhysicsInstanceBuildTest, DynamicsOnlyDefinitionBuildsNoParts) {
    Models("phys_model apc\nphys_dynamics_only root 10 0 0 0\nphys_dynamics_only b 10 1 1 1\n");
    Physics_C* instance = Make("apc");
    EXPECT_TRUE(instance->GetParts().empty());
    EXPECT_EQ(instance->GetRootPart(), nullptr);
}

// Sharing works across instances of one model: both roots point at one kit geometry, while the
// spheres that do not share get one each. Releasing one instance must therefore leave the shared
// geometry to the other.
TEST_F(PhysicsInstanceBuildTest, SharedGeometryIsOneKitGeometryPerShareGroup) {
    Models(
        "phys_model apc\nphys_box root 10 1 1 1\nphys_shares_geometry true\n"
        "phys_sphere own 1 0.5 3 0 0\nphys_shares_geometry false\n");
    Physics_C* a = Make("apc");
    Physics_C* b = Make("apc");
    EXPECT_EQ(Part(a, "root")->geometry, Part(b, "root")->geometry);
    EXPECT_NE(Part(a, "own")->geometry, Part(b, "own")->geometry);
}

// Joint1 names a wheel that is dynamics-only and so has no body, and joint3 names a chassis that
// is not in the model. Each is reported and left out, while joint2 between them is still built;
// code that walks the joints must not expect one for every line of the text.
TEST_F(PhysicsInstanceBuildTest, MissingWheelBodyIsReportedAndTheRestIsBuilt) {
    Models(
        "phys_model apc\nphys_box root 1000 2 4 1\n"
        "phys_dynamics_only wheel1 20 1 1 0\n"
        "phys_sphere wheel2 20 0.4 -1 1 0\n"
        "phys_carwheel joint1 root wheel1\nphys_carwheel joint2 root wheel2\n"
        "phys_carwheel joint3 nochassis wheel2\n");
    Physics_C* car = Make("apc");
    EXPECT_TRUE(Traced(
        "Physics_C::Create(): Could not locate wheel body 'wheel1' for car wheel constraint.\n"));
    EXPECT_TRUE(
        Traced("Physics_C::Create(): Could not locate chassis body 'nochassis' for car "
               "wheel constraint.\n"));
    EXPECT_EQ(Part(car, "joint1"), nullptr);
    ASSERT_NE(Part(car, "joint2"), nullptr);
    EXPECT_NE(Part(car, "joint2")->carWheelJoint, nullptr);
}

TEST_F(PhysicsInstanceBuildTest, FindersSeeAggregateMembersAfterTheirPart) {
    Models(
        "phys_model apc\n"
        "phys_box hull 100 2 2 2 0 0 1\nphys_aggregate 1\nphys_cookie agg1\n"
        "phys_box root 100 1 1 1 0 0 0\nphys_aggregate 1\n"
        "phys_sphere lamp 1 0.2 0 0 3\nphys_body_position 0.001 0 0\n");
    Physics_C* instance = Make("apc");
    // Hull and root carry the same aggregate number and become a single part, first in the list.
    // The lamp has no number and stays a part of its own.
    ModelPart* aggregate = instance->GetParts().front();
    ASSERT_TRUE(aggregate->IsAggregate());
    // The primitive called root is only a member here, so the aggregate holding it takes the role
    // of root part and gets the root joint.
    EXPECT_EQ(instance->GetRootPart(), aggregate);
    EXPECT_NE(instance->GetRootJoint(), nullptr);
    // The root body gets an angular damping of 10; the lamp, another body of the same instance,
    // stays at 0.
    EXPECT_FLOAT_EQ(aggregate->model->GetBody()->GetAngularVelocityDamping(), 10.0f);
    EXPECT_FLOAT_EQ(Body(instance, "lamp")->GetAngularVelocityDamping(), 0.0f);
    ModelPart* hull = Part(instance, "hull");
    ASSERT_NE(hull, nullptr);
    EXPECT_NE(std::find(aggregate->members.begin(), aggregate->members.end(), hull),
              aggregate->members.end());
    // The aggregate's own cookie "agg1" wins over the member with that cookie.
    EXPECT_EQ(instance->FindPartByCookie(InternName("agg1")), aggregate);
    // Offsets: an unknown name gives the shared zero; a tiny body position
    // gives the rest position.
    const Vector3d* none = instance->GetPartOffsetByName(InternName("nothing"));
    EXPECT_EQ(*none, (Vector3d{0, 0, 0}));
    // The same pointer comes back for any two unknown names, so a caller must not write through it
    // or take it as proof that the part exists.
    EXPECT_EQ(instance->GetPartOffsetByName(InternName("other")), none);
    // The lamp's body position of 0.001 counts as none, so its rest position (0, 0, 3) is given.
    EXPECT_EQ(*instance->GetPartOffsetByName(InternName("lamp")), (Vector3d{0, 0, 3}));
    // Built into an aggregate once, skipped by every later bodies pass.
    PhysicsModelDef* definition = PhysicsFactory_C::Instance()->FindModelDef("apc");
    // The mark sits on the definition, which all instances of the model share, and not on the
    // instance. A second instance must still get its aggregate, which the equal part counts show.
    EXPECT_TRUE(
        definition->FindPrimitive("hull")->HasFlag(PhysicsPrimitiveDef::kBuiltIntoAggregate));
    Physics_C* second = Make("apc");
    EXPECT_EQ(second->GetParts().size(), instance->GetParts().size());
}

// The body index names the root part's place in the parts list and a
// joint's index its own place, wherever the build put them; a part of
// another instance, or none, has no place.
TEST_F(PhysicsInstanceBuildTest, BodyAndJointIndicesAreTheirPlacesInThePartsList) {
    Models(kCar);
    Physics_C* car = Make("apc");
    Physics_C* other = Make("apc");
    const std::vector<ModelPart*>& parts = car->GetParts();
    const int32_t body = car->GetBodyIndex();
    ASSERT_GE(body, 0);
    ASSERT_LT(static_cast<size_t>(body), parts.size());
    EXPECT_EQ(parts[static_cast<size_t>(body)], car->GetRootPart());
    for (const char* name : {"joint1", "joint4", "wheel2"}) {
        ModelPart* part = Part(car, name);
        const int32_t index = car->GetJointIndex(part);
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(parts[static_cast<size_t>(index)], part) << name;
        // Both cars have parts of these names, so the lookup has to go by the part itself; a match
        // by name would give a valid index here.
        EXPECT_EQ(car->GetJointIndex(Part(other, name)), -1) << name;
    }
    EXPECT_EQ(car->GetJointIndex(nullptr), -1);
}

// An aggregate's member answers the place of the aggregate that holds it.
TEST_F(PhysicsInstanceBuildTest, AnAggregateMemberHasItsAggregatesIndex) {
    Models(
        "phys_model apc\n"
        "phys_box hull 100 2 2 2 0 0 1\nphys_aggregate 1\n"
        "phys_box root 100 1 1 1 0 0 0\nphys_aggregate 1\n");
    Physics_C* instance = Make("apc");
    ModelPart* hull = Part(instance, "hull");
    ASSERT_NE(hull, nullptr);
    const int32_t index = instance->GetJointIndex(hull);
    ASSERT_GE(index, 0);
    const ModelPart* aggregate = instance->GetParts()[static_cast<size_t>(index)];
    EXPECT_TRUE(aggregate->IsAggregate());
    // Root is a member of the same aggregate, so the body index and the hull's index name the same
    // place.
    EXPECT_EQ(instance->GetBodyIndex(), index);
}

// The text gives an empty definition, and the two primitives are added by hand under different
// keys but with the same name "root". Both become parts, and the first one built stays the root
// part.
TEST_F(PhysicsInstanceBuildTest, SecondRootDoesNotReplaceTheFirst) {
    PhysicsFactory_C& factory = Models("phys_model apc\n");
    PhysicsModelDef* definition = factory.FindModelDef("apc");
    for (const char* key : {"first", "second"}) {
        auto p = std::make_unique<PhysicsPrimitiveDef>();
        p->name = InternName("root");
        p->mass = 5;
        p->sphere = std::make_unique<SphereDef>();
        p->sphere->radius = 0.5f;
        definition->AddPrimitive(InternName(key), std::move(p));
    }
    Physics_C* instance = Make("apc");
    ASSERT_EQ(instance->GetParts().size(), 2u);
    EXPECT_EQ(instance->GetRootPart(), instance->GetParts().front());
    EXPECT_NE(instance->GetRootJoint(), nullptr);
}

TEST_F(PhysicsInstanceBuildTest, ExhaustedPartPoolSkipsPartsWithATrace) {
    Models("phys_model apc\nphys_box root 10 1 1 1\nphys_sphere s 1 0.5 2 0 0\n");
    std::vector<ModelPart*> held;
    // TakeModelPart returns null once the pool is empty, which ends the loop. The factory is built
    // before this, so the instance is the one that finds nothing left.
    while (ModelPart* part = TakeModelPart()) {
        held.push_back(part);
    }
    Physics_C* instance = Make("apc");
    EXPECT_TRUE(instance->GetParts().empty());
    EXPECT_TRUE(Traced("Physics_C::Create(): No part record left for 'root'.\n"));
    // The pool is shared by the whole process, so the records go back for the tests that follow.
    // The checks above are EXPECTs, which let the test reach this loop even when they fail.
    for (ModelPart* part : held) {
        ReturnModelPart(part);
    }
}

TEST_F(PhysicsInstanceBuildTest, HoldCountNeverGoesBelowZero) {
    Models("phys_model apc\nphys_box root 10 1 1 1\n");
    Physics_C* instance = Make("apc");
    // Letting go without a hold answers -1, but the count stays at 0: the next hold gives 1, where
    // a count of -1 would have given 0.
    EXPECT_EQ(instance->Hold(false), -1);
    EXPECT_FALSE(instance->IsHeld());
    EXPECT_EQ(instance->Hold(true), 1);
    EXPECT_TRUE(instance->IsHeld());
    EXPECT_EQ(instance->Hold(false), 0);
}

TEST_F(PhysicsInstanceBuildTest, UnknownModelIsRefused) {
    Models("phys_model apc\nphys_box root 10 1 1 1\nphys_model nameless\nphys_box root 1 1 1 1\n");
    // Calls the factory directly because Make reports a null instance as a failure, and null is
    // the wanted answer here.
    EXPECT_EQ(PhysicsFactory_C::Instance()->CreatePhysics({}, InternName("missing")), nullptr);
    EXPECT_TRUE(
        Traced("PhysicsFactory_C::CreatePhysics('missing'): The desired physics model "
               "does not exist.\n"));
    // A model of no share group is refused too.
    EXPECT_EQ(PhysicsFactory_C::Instance()->CreatePhysics({}, InternName("nameless")), nullptr);
}

TEST_F(PhysicsInstanceBuildTest, DumpInfoOnlyWithAnOwnerAndTracing) {
    Models("phys_model apc\nphys_box root 10 1 1 1\n");
    Physics_C* instance = Make("apc");
    // Make has already created the instance, but it has no owner yet, so no dump may have been
    // written. The name in the text comes from the owner's GetPhysicsOwnerClassName.
    EXPECT_FALSE(Traced("\nINFORMATION FOR MODEL TestObject\n"));
    RecordingOwner& owner = Owner();
    instance->SetOwner(&owner);
    instance->DumpInfo();
    EXPECT_TRUE(Traced("\nINFORMATION FOR MODEL TestObject\n"));
    EXPECT_TRUE(Traced("\nEND INFORMATION FOR MODEL TestObject\n"));
}

}  // namespace
