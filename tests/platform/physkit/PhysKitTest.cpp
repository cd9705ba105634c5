/*
 * Exercises the physkit rigid body interface by building small scenes, stepping them at 60 Hz and
 * comparing the outcome with figures worked out by hand. The fixture owns a Universe, which
 * creates the bodies, geometries, models and constraints the tests hold as plain pointers. A scene
 * is made by giving a model a geometry and a body, inserting it, and calling Step. Tests with
 * several cases call Make for each, so no state carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physkit/PhysKit.h"

using namespace physkit;

namespace {

// Sixty steps are one simulated second, so Run(90) covers 1.5 s.
constexpr float kStep = 1.0f / 60.0f;

// Collects the library's messages for as long as it lives. The handler is global and holds this
// object's address, so the destructor has to clear it.
struct Messages {
    std::vector<std::string> lines;
    Messages() {
        SetMessageHandler(
            [](const char* text, void* user) {
                static_cast<Messages*>(user)->lines.emplace_back(text);
            },
            this);
    }
    ~Messages() { SetMessageHandler(nullptr, nullptr); }
};

class PhysKitTest : public ::testing::Test {
protected:
    void SetUp() override { Make(UniverseSizes{}); }
    // Replacing the universe destroys the previous one, so pointers obtained from it must not be
    // used afterwards. Gravity belongs to the universe and is set again each time.
    void Make(const UniverseSizes& sizes) {
        universe = Universe::Create(sizes);
        ASSERT_NE(universe, nullptr);
        universe->SetGravity({0, 0, -9.81f});
    }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            universe->Step(kStep);
        }
    }
    // Turns the plane about x. The normal, z on flat ground, becomes (0, -sin, cos): at 30 degrees
    // that is (0, -0.5, 0.866), the direction the slope tests offset their boxes in. The default
    // angle of 0 leaves the identity.
    Model* Ground(float angleAboutX = 0) {
        Transform t;
        const float c = std::cos(angleAboutX), s = std::sin(angleAboutX);
        t.m = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
        Model* plane = universe->CreateStaticModel(universe->CreatePlane(), t);
        universe->Insert(plane);
        return plane;
    }
    // Puts a body and its model into the universe with the body's origin at the given point. The
    // model is handed out through the last argument for tests that need it, such as for
    // DisablePair. One geometry may serve many models.
    Body* DynamicModel(Geometry* geometry, const Vec3& at, float mass, Model** out = nullptr) {
        Body* body = universe->CreateBody();
        body->SetMass(mass);
        body->SetPosition(at);
        Model* model = universe->CreateModel(geometry);
        model->SetBody(body);
        universe->Insert(model);
        if (out != nullptr) {
            *out = model;
        }
        return body;
    }

    // Declared before the universe and so destroyed after it: the handler is still in place while
    // the universe is torn down.
    Messages messages;
    std::unique_ptr<Universe> universe;
};

TEST_F(PhysKitTest, FreeFallFollowsTheStepExactly) {
    Body* body = universe->CreateBody();
    body->SetPosition({0, 0, 10});
    Run(60);
    // Each step updates the velocity first and then moves by the new velocity, so the drop is 9.81
    // * (1 + 2 + ... + 60) / 3600 = 9.81 * 1830 / 3600 = 4.98675. The continuous formula would
    // give 4.905 and fail this tolerance.
    EXPECT_NEAR(body->GetPosition().z, 5.01325f, 1e-4f);
}

TEST_F(PhysKitTest, MassIsClampedToTheRatioLimit) {
    universe->SetMassRatioLimit(1000);
    Body* body = universe->CreateBody();
    body->SetMass(1e6f);
    // A limit of 1000 bounds the mass on both sides, to 1000 above and 1/1000 below.
    EXPECT_FLOAT_EQ(body->GetMass(), 1000.0f);
    body->SetMass(1e-6f);
    EXPECT_FLOAT_EQ(body->GetMass(), 0.001f);
}

// Answers 1 to keep the contact; the user pointer leads to the test's counter.
int CountingCallback(Contact&, void* user) {
    ++*static_cast<int*>(user);
    return 1;
}
// Counts like the one above but answers 0, which makes the solver ignore the contact.
int RefusingCallback(Contact&, void* user) {
    ++*static_cast<int*>(user);
    return 0;
}

TEST_F(PhysKitTest, DisabledPairNeverReachesTheCallbackAndFallsThrough) {
    int calls = 0;
    universe->SetPairCallback(0, 0, &CountingCallback, &calls);
    Transform at;
    Model* box = universe->CreateStaticModel(universe->CreateBox(4, 4, 1), at);
    universe->Insert(box);
    Model* sphere = nullptr;
    Body* body = DynamicModel(universe->CreateSphere(0.5f), {0, 0, 2}, 1, &sphere);
    ASSERT_TRUE(universe->DisablePair(box, sphere));
    Run(90);
    EXPECT_EQ(calls, 0);
    // Free fall over 90 steps drops 11.2, far below the box, whose underside is at -0.5.
    EXPECT_LT(body->GetPosition().z, -1.0f);

    // The same pair enabled again collides.
    universe->EnablePair(box, sphere);
    body->SetPosition({0, 0, 2});
    body->Reset();
    Run(90);
    EXPECT_GT(calls, 0);
    // The sphere comes to rest with its centre at the box's top, 0.5, plus its radius, 0.5.
    EXPECT_NEAR(body->GetPosition().z, 1.0f, 0.02f);
}

TEST_F(PhysKitTest, CallbackAnsweringZeroLetsTheSphereThroughThePlane) {
    int calls = 0;
    universe->SetPairCallback(0, 0, &RefusingCallback, &calls);
    Ground();
    Body* body = DynamicModel(universe->CreateSphere(0.5f), {0, 0, 1}, 1);
    Run(60);
    // The callback must have been asked; falling through for want of a contact would prove
    // nothing.
    EXPECT_GT(calls, 0);
    EXPECT_LT(body->GetPosition().z, -1.0f);
}

TEST_F(PhysKitTest, CreationsBeyondTheSizesAnswerNull) {
    UniverseSizes sizes;
    sizes.collisionModels = 100;
    sizes.dynamicBodies = 2;
    sizes.constraints = 1;
    sizes.materials = 3;
    Make(sizes);
    Geometry* sphere = universe->CreateSphere(1);
    for (int i = 0; i < 100; ++i) {
        ASSERT_NE(universe->CreateModel(sphere), nullptr) << i;
    }
    // The limit counts models, not geometries: all of them share one sphere, and the 101st is
    // refused without changing the count.
    EXPECT_EQ(universe->CreateModel(sphere), nullptr);
    EXPECT_EQ(universe->ModelCount(), 100);
    Body* a = universe->CreateBody();
    Body* b = universe->CreateBody();
    EXPECT_EQ(universe->CreateBody(), nullptr);
    EXPECT_NE(universe->CreateConstraint(ConstraintKind::kBallAndSocket, a, b), nullptr);
    EXPECT_EQ(universe->CreateConstraint(ConstraintKind::kBallAndSocket, a, b), nullptr);
    // Material 0 exists from the start and takes one of the three places, so the new ones are 1
    // and 2. For the same reason index 3 is out of range below.
    EXPECT_EQ(universe->NewMaterial(), 1);
    EXPECT_EQ(universe->NewMaterial(), 2);
    EXPECT_EQ(universe->NewMaterial(), -1);
    EXPECT_EQ(universe->GetContactParams(0, 3), nullptr);
    // Destroying a body takes its constraint along.
    universe->DestroyBody(a);
    EXPECT_EQ(universe->ConstraintCount(), 0);
}

TEST_F(PhysKitTest, ContactsPastTheBufferAreDropped) {
    UniverseSizes sizes;
    sizes.dynamicBodies = 400;
    // One model for each of the 400 boxes and one for the ground.
    sizes.collisionModels = 401;
    Make(sizes);
    universe->SetContactBufferSize(1000);
    Ground();
    Geometry* box = universe->CreateBox(1, 1, 1);
    for (int i = 0; i < 400; ++i) {
        // The unit boxes stand 2 apart and so touch the ground alone, each sunk 0.01 into it.
        // Three contacts per box would already make 1200, more than the buffer holds.
        DynamicModel(box, {static_cast<float>(i % 20) * 2, static_cast<float>(i / 20) * 2, 0.49f},
                     1);
    }
    universe->Step(kStep);
    EXPECT_EQ(universe->LastStepContacts(), 1000);
    universe->SetContactBufferSize(10);
    universe->Step(kStep);
    EXPECT_EQ(universe->LastStepContacts(), 10);
}

TEST_F(PhysKitTest, BoxOnASlopeHoldsOrSlidesByFriction) {
    const float slope = 30.0f * 3.14159265f / 180.0f;
    struct Case {
        float friction;
        bool holds;
    };
    // A box holds on a slope when its friction is at least the tangent of the angle, here 0.577,
    // and the two cases lie on either side of it. At 0.4 the box accelerates by 9.81 * (0.5 - 0.4
    // * 0.866) = 1.5, about 3 m in the two seconds run.
    for (const Case& c : {Case{0.7f, true}, Case{0.4f, false}}) {
        Make(UniverseSizes{});
        universe->GetContactParams(0, 0)->SetFriction(c.friction);
        Ground(slope);
        Body* body = DynamicModel(universe->CreateBox(1, 1, 1), {}, 1);
        // The inertia of a unit cube of mass 1 is (1 + 1) / 12 = 1/6 about each axis.
        body->SetInertiaDiagonal({1.0f / 6, 1.0f / 6, 1.0f / 6});
        // Resting on the plane, turned with it.
        const float half = std::sin(slope / 2), whole = std::cos(slope / 2);
        // The quaternion takes its scalar part first and uses half the angle: the cosine and sine
        // of 15 degrees, about x.
        body->SetQuaternion({whole, half, 0, 0});
        // Half an edge along the plane's normal, (0, -0.25, 0.433), puts the lower face on the
        // plane, so the box neither drops nor is pushed out at the start.
        body->SetPosition({0, -std::sin(slope) * 0.5f, std::cos(slope) * 0.5f});
        const Vec3 start = body->GetPosition();
        Run(120);
        const Vec3 end = body->GetPosition();
        const float moved = std::hypot(end.x - start.x, end.y - start.y, end.z - start.z);
        if (c.holds) {
            EXPECT_LT(moved, 0.01f) << c.friction;
        } else {
            EXPECT_GT(moved, 0.5f) << c.friction;
        }
    }
}

// Hands out two triangles that tile a 10 by 10 square at height 0, both wound anticlockwise seen
// from above. It writes no more than capacity entries and returns how many it wrote.
int SquareCallback(const TriangleQuery&, Triangle* out, int capacity, void*) {
    const Triangle square[2] = {{{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, 0},
                                {{-5, -5, 0}, {5, 5, 0}, {-5, 5, 0}, 1}};
    int n = 0;
    for (; n < 2 && n < capacity; ++n) {
        out[n] = square[n];
    }
    return n;
}

TEST_F(PhysKitTest, SphereRestsOnATriangleCallbackSquare) {
    Transform at;
    Model* list = universe->CreateStaticModel(
        universe->CreateTriangleList({-5, -5, -1}, {5, 5, 1}, 16, &SquareCallback, nullptr), at);
    universe->Insert(list);
    // The point (1, 1) lies on the diagonal the two triangles share, so the sphere has to rest on
    // an edge as well as on a face.
    Body* body = DynamicModel(universe->CreateSphere(0.5f), {1, 1, 1.5f}, 1);
    Run(180);
    EXPECT_NEAR(body->GetPosition().z, 0.5f, 0.01f);

    // A list of maximum 0 holds no triangles: the sphere falls through.
    Model* empty = universe->CreateStaticModel(
        universe->CreateTriangleList({-5, -5, -1}, {5, 5, 1}, 0, &SquareCallback, nullptr), at);
    // The filled list goes out first; with both inserted the sphere would still be held up.
    universe->Remove(list);
    universe->Insert(empty);
    // A body that has gone to sleep would not notice that its support is gone.
    body->Enable();
    Run(60);
    EXPECT_LT(body->GetPosition().z, 0.0f);
}

TEST_F(PhysKitTest, RestingBoxIsDisabledAndALandingBoxWakesIt) {
    universe->SetAutoDisable(true, 0.15f, 0.075f, 1.5f, 0.1f);
    Ground();
    Geometry* box = universe->CreateBox(1, 1, 1);
    Body* resting = DynamicModel(box, {0, 0, 0.5f}, 1);
    int steps = 0;
    // The bound of 120 steps turns a box that does not settle into a failed check instead of an
    // endless loop.
    while (resting->IsEnabled() && steps < 120) {
        universe->Step(kStep);
        ++steps;
    }
    EXPECT_FALSE(resting->IsEnabled());
    Body* falling = DynamicModel(box, {0, 0, 3}, 1);
    bool woke = false;
    // The upper box starts with its underside at 2.5 and meets the lower one's top at 1, a drop of
    // 1.5 that takes about 33 steps. That leaves room within the 60.
    for (int i = 0; i < 60 && !woke; ++i) {
        universe->Step(kStep);
        woke = resting->IsEnabled();
    }
    EXPECT_TRUE(woke);
    // Above 1.0 the falling box is still over the resting one, so it was the landing that woke it
    // and not a box passing through.
    EXPECT_GT(falling->GetPosition().z, 1.0f);
}

TEST_F(PhysKitTest, BodyAtTheTopOfItsArcStaysAwake) {
    universe->SetAutoDisable(true, 0.15f, 0.075f, 1.5f, 0.1f);
    Body* body = universe->CreateBody();
    // Rising at 1 m/s the body reaches its top after about 0.1 s, six steps. It is almost still
    // there although nothing supports it, and must not be taken for a body at rest.
    body->SetLinearVelocity({0, 0, 1});
    Run(30);
    EXPECT_TRUE(body->IsEnabled());
}

TEST_F(PhysKitTest, RPROHoldsItsAnchor) {
    Body* body = universe->CreateBody();
    body->SetPosition({0, 0, 5});
    // A null second body ties the first to the world. No anchor is given, so the pose the body has
    // at this moment is the one held, which is why the position is set beforehand.
    Constraint* rpro = universe->CreateConstraint(ConstraintKind::kRPRO, body, nullptr);
    ASSERT_NE(rpro, nullptr);
    // The largest float serves as a strength without practical limit.
    const float big = 3.4028235e38f;
    rpro->SetRPROLinearStrength({big, big, big});
    rpro->SetRPROAngularStrength({big, big, big});
    float worst = 0;
    for (int i = 0; i < 120; ++i) {
        // The force is given anew before each step, a steady push on top of gravity.
        body->AddForce({3, -2, 1});
        universe->Step(kStep);
        const Vec3 p = body->GetPosition();
        // The largest deviation over the whole run is kept, so a brief slip counts even if the
        // body comes back.
        worst = std::max(worst, std::hypot(p.x, p.y, p.z - 5));
    }
    EXPECT_LT(worst, 0.001f);
}

TEST_F(PhysKitTest, RPROWithOnlyAVerticalStrengthKeepsHeight) {
    Body* body = universe->CreateBody();
    body->SetPosition({0, 0, 5});
    Constraint* rpro = universe->CreateConstraint(ConstraintKind::kRPRO, body, nullptr);
    // With strength along z alone, gravity is resisted while the push along x meets nothing.
    rpro->SetRPROLinearStrength({0, 0, 3.4028235e38f});
    for (int i = 0; i < 60; ++i) {
        body->AddForce({10, 0, 0});
        universe->Step(kStep);
    }
    const Vec3 p = body->GetPosition();
    EXPECT_NEAR(p.z, 5.0f, 0.001f);
    EXPECT_GT(p.x, 4.0f);
    // Disabled, it holds nothing.
    rpro->Disable();
    Run(30);
    // Thirty steps of free fall drop 9.81 * 465 / 3600 = 1.27, from 5 to about 3.73.
    EXPECT_LT(body->GetPosition().z, 4.0f);
}

TEST_F(PhysKitTest, RPROHoldsAChildAtItsParentsAnchor) {
    const float big = 3.4028235e38f;
    Body* parent = universe->CreateBody();
    parent->SetPosition({0, 0, 5});
    Constraint* root = universe->CreateConstraint(ConstraintKind::kRPRO, parent, nullptr);
    root->SetRPROLinearStrength({big, big, big});
    root->SetRPROAngularStrength({big, big, big});
    Body* child = universe->CreateBody();
    child->SetPosition({1, 0, 5});
    // Both bodies are in place before they are joined, so the offset of 1 along x is what the link
    // keeps. The child hangs on the parent, which in turn is held by the world.
    Constraint* link = universe->CreateConstraint(ConstraintKind::kRPRO, parent, child);
    link->SetRPROLinearStrength({big, big, big});
    link->SetRPROAngularStrength({big, big, big});
    Run(120);
    const Vec3 p = child->GetPosition();
    EXPECT_NEAR(p.x, 1, 0.001f);
    EXPECT_NEAR(p.z, 5, 0.001f);
}

TEST_F(PhysKitTest, CarWheelSuspensionCarriesTheChassis) {
    Ground();
    universe->GetContactParams(0, 0)->SetFriction(1.0f);
    Model* chassisModel = nullptr;
    Body* chassis =
        DynamicModel(universe->CreateBox(4, 2, 0.5f), {0, 0, 1.2f}, 1000, &chassisModel);
    chassis->SetInertiaDiagonal({354, 1354, 1667});
    Geometry* wheel = universe->CreateSphere(0.4f);
    std::vector<Constraint*> joints;
    for (float x : {-1.5f, 1.5f}) {
        for (float y : {-1.3f, 1.3f}) {
            Model* wheelModel = nullptr;
            Body* body = DynamicModel(wheel, {x, y, 0.4f}, 20, &wheelModel);
            body->SetInertiaDiagonal({1.3f, 1.3f, 1.3f});
            // The sinking chassis comes down to a height of about 0.53 while the wheels reach up
            // to 0.8 and under its sides. Without this the two would collide and carry the load
            // past the springs.
            universe->DisablePair(chassisModel, wheelModel);
            Constraint* joint =
                universe->CreateConstraint(ConstraintKind::kCarWheel, chassis, body);
            ASSERT_NE(joint, nullptr);
            joint->SetAxis({0, 0, 1});
            joint->SetSecondaryAxis({0, 1, 0});
            joint->SetSuspension(5839.29f, 1812.35f, -1.0f, 1.0f);
            joints.push_back(joint);
        }
    }
    Run(180);
    for (Constraint* joint : joints) {
        // Each wheel carries a quarter of the chassis, 1000 * 9.81 / 4 = 2452.5 N, and 2452.5 /
        // 5839.29 = 0.42. The position counts from the pose at creation, so the chassis sinks by
        // the same amount from 1.2.
        EXPECT_NEAR(joint->GetSuspensionPosition(), 0.42f, 0.03f);
    }
    EXPECT_NEAR(chassis->GetPosition().z, 1.2f - 0.42f, 0.03f);
}

TEST_F(PhysKitTest, CarWheelTravelStopsHoldPastTheirLimit) {
    Ground();
    Model* chassisModel = nullptr;
    Body* chassis =
        DynamicModel(universe->CreateBox(4, 2, 0.5f), {0, 0, 1.2f}, 1000, &chassisModel);
    chassis->SetInertiaDiagonal({354, 1354, 1667});
    std::vector<Constraint*> joints;
    for (float x : {-1.5f, 1.5f}) {
        for (float y : {-1.3f, 1.3f}) {
            Model* wheelModel = nullptr;
            Body* body = DynamicModel(universe->CreateSphere(0.4f), {x, y, 0.4f}, 20, &wheelModel);
            universe->DisablePair(chassisModel, wheelModel);
            Constraint* joint =
                universe->CreateConstraint(ConstraintKind::kCarWheel, chassis, body);
            joint->SetSecondaryAxis({0, 1, 0});
            // A weak spring that alone would sink 0.84; the stop holds at 0.2.
            joint->SetSuspension(2919.6f, 1812.35f, -0.2f, 0.2f);
            joints.push_back(joint);
        }
    }
    Run(180);
    for (Constraint* joint : joints) {
        EXPECT_NEAR(joint->GetSuspensionPosition(), 0.2f, 0.02f);
    }
}

TEST_F(PhysKitTest, BallKeepsItsAnchorDistance) {
    Body* body = universe->CreateBody();
    body->SetPosition({1, 0, 5});
    Constraint* ball = universe->CreateConstraint(ConstraintKind::kBallAndSocket, body, nullptr);
    ball->SetPosition({0, 0, 5});
    for (int i = 0; i < 120; ++i) {
        universe->Step(kStep);
        const Vec3 p = body->GetPosition();
        // An assertion inside the loop stops at the first step that breaks the distance and names
        // it.
        ASSERT_NEAR(std::hypot(p.x, p.y, p.z - 5), 1.0f, 0.01f) << i;
    }
    // The body must really have swung down; one that hangs still would keep its distance too.
    EXPECT_LT(body->GetPosition().z, 4.5f);
}

TEST_F(PhysKitTest, HingeSwingsWithinItsLimits) {
    Body* body = universe->CreateBody();
    body->SetPosition({0, 1, 5});
    Constraint* hinge = universe->CreateConstraint(ConstraintKind::kHinge, body, nullptr);
    hinge->SetPosition({0, 0, 5});
    hinge->SetAxis({1, 0, 0});
    // Each limit starts with its angle, stiffness and damping; 0.5235988 is 30 degrees. The arm
    // points along y and gravity turns it about x in the negative sense, so it is the lower limit
    // that gets tested.
    hinge->SetLimits({-0.5235988f, 50000, 0.4f, 0}, {0.5235988f, 50000, 0.4f, 0});
    hinge->ActivateLimits(true);
    float lowest = 0;
    for (int i = 0; i < 120; ++i) {
        universe->Step(kStep);
        lowest = std::min(lowest, hinge->GetLimitPosition());
        // The stop is a stiff spring and gives a little, hence the margin of 0.05 rad.
        ASSERT_LT(std::fabs(hinge->GetLimitPosition()), 0.5235988f + 0.05f) << i;
    }
    // Gravity took it to its stop.
    EXPECT_LT(lowest, -0.45f);
}

TEST_F(PhysKitTest, PrismaticSpringCarriesItsWeight) {
    Body* body = universe->CreateBody();
    body->SetMass(10);
    body->SetPosition({0, 0, 5});
    Constraint* slider = universe->CreateConstraint(ConstraintKind::kPrismatic, body, nullptr);
    slider->SetAxis({0, 0, 1});
    // Soft stops on both sides of 0 make a spring about it.
    slider->SetLimits({0, 1000, 200, 0}, {0, 1000, 200, 0});
    slider->ActivateLimits(true);
    Run(300);
    // 10 kg on 1000 N/m sinks 0.0981.
    EXPECT_NEAR(body->GetPosition().z, 5 - 0.0981f, 0.005f);
    EXPECT_NEAR(slider->GetSuspensionPosition(), -0.0981f, 0.005f);
}

// The limit block reads against the position last declared: declaring the
// start 0.5 with hard stops at 0 and 1 lets a hanging slider fall 0.5.
TEST_F(PhysKitTest, SliderStopsAtItsTravelReadAgainstTheDeclaredPosition) {
    Body* body = universe->CreateBody();
    body->SetMass(10);
    body->SetPosition({0, 0, 5});
    Constraint* slider = universe->CreateConstraint(ConstraintKind::kPrismatic, body, nullptr);
    slider->SetAxis({0, 0, 1});
    slider->SetLimits({0, 3.4028235e38f, 0, 0}, {1, 3.4028235e38f, 0, 0});
    // Declares the present height 5 as position 0.5, which makes the height 4.5 plus the position:
    // the stops at 0 and 1 stand at 4.5 and 5.5.
    slider->SetLimitPosition(0.5f);
    slider->ActivateLimits(true);
    EXPECT_FLOAT_EQ(slider->GetLimitPosition(), 0.5f);
    Run(120);
    EXPECT_NEAR(slider->GetLimitPosition(), 0.0f, 0.01f);
    EXPECT_NEAR(body->GetPosition().z, 4.5f, 0.01f);
    // Its motor lifts it to the upper stop and no further.
    slider->SetLimitMotor(2, 1000);
    slider->ActivateLimitMotor(true);
    Run(120);
    EXPECT_NEAR(slider->GetLimitPosition(), 1.0f, 0.01f);
    // Off, the motor keeps its values and lets the body fall back.
    slider->ActivateLimitMotor(false);
    Run(120);
    float velocity, force;
    // Starts out true so that the false checked below must come from the call.
    bool on = true;
    slider->GetLimitMotor(velocity, force, on);
    EXPECT_FALSE(on);
    EXPECT_FLOAT_EQ(velocity, 2);
    EXPECT_NEAR(slider->GetLimitPosition(), 0.0f, 0.01f);
}

// A spring wheel: a wheel hanging under a held chassis on the distance
// between two anchors.  Hard stops hold the distance at its travel both
// ways; a soft upper stop gives way by weight over stiffness; the motor
// drives the wheel out to its stop.
TEST_F(PhysKitTest, SpringWheelStopsAtItsTravel) {
    const float hard = 3.4028235e38f;
    // One wheel set-up: its two stops, the outside force, whether the motor runs and the distance
    // it should settle at.
    struct Case {
        physkit::SingleLimit lower, upper;
        Vec3 push;  // held on the wheel each step
        bool motor;
        float distance;  // where it comes to rest
    };
    // The wheel weighs 20 * 9.81 = 196.2 N. Unpushed it hangs on the upper stop; 400 N upwards
    // outweighs it and presses it to the lower one; 196.2 N upwards just cancels it and leaves the
    // motor to act alone.
    const Case cases[] = {
        {{0.5f, hard, 0, 0}, {1.0f, hard, 0, 0}, {}, false, 1.0f},
        {{0.5f, hard, 0, 0}, {1.0f, hard, 0, 0}, {0, 0, 400}, false, 0.5f},
        // 20 kg on 20000 N/m past the stop: 0.00981 further.
        {{0.5f, hard, 0, 0}, {1.0f, 20000, 2000, 0}, {}, false, 1.0f + 0.00981f},
        {{0.5f, hard, 0, 0}, {1.0f, hard, 0, 0}, {0, 0, 196.2f}, true, 1.0f},
    };
    for (const Case& c : cases) {
        Make(UniverseSizes{});
        Body* chassis = universe->CreateBody();
        chassis->SetMass(1000);
        chassis->SetPosition({0, 0, 5});
        // The chassis is held to the world so that the measured distance changes through the
        // wheel's movement alone.
        Constraint* hold = universe->CreateConstraint(ConstraintKind::kRPRO, chassis, nullptr);
        hold->SetRPROLinearStrength({hard, hard, hard});
        hold->SetRPROAngularStrength({hard, hard, hard});
        Body* wheel = universe->CreateBody();
        wheel->SetMass(20);
        wheel->SetPosition({1, 0, 4.3f});
        Constraint* spring = universe->CreateConstraint(ConstraintKind::kSpring, chassis, wheel);
        ASSERT_NE(spring, nullptr);
        // The anchors are world points one above the other, so the starting distance is 5 - 4.3 =
        // 0.7, between the two stops.
        spring->SetSpringAnchors({1, 0, 5}, {1, 0, 4.3f});
        EXPECT_NEAR(spring->GetLimitPosition(), 0.7f, 1e-5f);
        spring->SetLimits(c.lower, c.upper);
        spring->ActivateLimits(true);
        if (c.motor) {
            // Gravity held off: only the motor moves the wheel out.
            spring->SetLimitMotor(20, 30);
            spring->ActivateLimitMotor(true);
        }
        for (int i = 0; i < 240; ++i) {
            wheel->AddForce(c.push);
            universe->Step(kStep);
        }
        EXPECT_NEAR(spring->GetLimitPosition(), c.distance, 0.003f) << c.distance;
        // The wheel has to move along the line of the anchors and not drift sideways.
        EXPECT_NEAR(wheel->GetPosition().x, 1.0f, 0.01f);
    }
}

// A hard cone on a ball joint: an arm that gravity swings down stops at the
// half angle and stays there; a soft one gives way by torque over stiffness.
TEST_F(PhysKitTest, ConeHoldsItsAngle) {
    const float half = 0.5235988f;  // 30 degrees
    // The rest angle and how far the swing may pass it: the hard cone stops at the half angle
    // itself, the soft one about 0.0085 rad beyond.
    struct Case {
        float stiffness, damping, rest;
        float overshoot;  // hard: less than one step's swing on arrival
    };
    // Soft: 9.81 N at 1 m, cos 30 of it across the arm, on 1000 N m/rad.
    const Case cases[] = {{3.4028235e38f, 0, half, 0.05f},
                          {1000, 50, half + 9.81f * 0.866f / 1000, 0.1f}};
    for (const Case& c : cases) {
        Make(UniverseSizes{});
        Body* arm = universe->CreateBody();
        arm->SetMass(1);
        arm->SetInertiaDiagonal({0.01f, 0.01f, 0.01f});
        arm->SetPosition({1, 0, 5});
        // The ball joint keeps the arm's centre 1 m from the pivot and the cone limits its
        // direction; both act on the same body against the world.
        Constraint* ball = universe->CreateConstraint(ConstraintKind::kBallAndSocket, arm, nullptr);
        ball->SetPosition({0, 0, 5});
        Constraint* cone = universe->CreateConstraint(ConstraintKind::kConeLimit, arm, nullptr);
        ASSERT_NE(cone, nullptr);
        // The arm's own x against the world's x.
        cone->SetConeLimit({1, 0, 0}, {1, 0, 0}, half, c.stiffness, c.damping);
        float widest = 0;
        for (int i = 0; i < 240; ++i) {
            universe->Step(kStep);
            widest = std::max(widest, cone->GetConeAngle());
        }
        EXPECT_LT(widest, c.rest + c.overshoot) << c.stiffness;
        EXPECT_NEAR(cone->GetConeAngle(), c.rest, 0.004f) << c.stiffness;
        const Vec3 p = arm->GetPosition();
        // Works the angle out from the position as well, independent of what the cone reports of
        // itself.
        EXPECT_NEAR(std::atan2(5 - p.z, p.x), c.rest, 0.004f) << c.stiffness;
    }
}

// Adhesion pulls the two bodies of each contact together: a box that slides
// down a slope on its friction alone holds there with it.
TEST_F(PhysKitTest, AdhesionHoldsABoxOnASlope) {
    const float slope = 30.0f * 3.14159265f / 180.0f;
    // Gravity pulls the box down the slope with 4.9 N, while a friction of 0.4 on the normal force
    // of 8.5 N holds 3.4 N. The first case slides on that difference; in the second, adhesion adds
    // to the normal force and friction closes the gap.
    for (float adhesion : {0.0f, 2.0f}) {
        Make(UniverseSizes{});
        physkit::ContactParams* p = universe->GetContactParams(0, 0);
        p->SetFriction(0.4f);
        p->adhesion = adhesion;
        Ground(slope);
        Body* body = DynamicModel(universe->CreateBox(1, 1, 1), {}, 1);
        body->SetInertiaDiagonal({1.0f / 6, 1.0f / 6, 1.0f / 6});
        const float half = std::sin(slope / 2), whole = std::cos(slope / 2);
        body->SetQuaternion({whole, half, 0, 0});
        body->SetPosition({0, -std::sin(slope) * 0.5f, std::cos(slope) * 0.5f});
        const Vec3 start = body->GetPosition();
        Run(120);
        const Vec3 end = body->GetPosition();
        const float moved = std::hypot(end.x - start.x, end.y - start.y, end.z - start.z);
        if (adhesion > 0) {
            EXPECT_LT(moved, 0.01f);
        } else {
            EXPECT_GT(moved, 0.5f);
        }
    }
}

// Fixes the contact's first friction direction to the world's x, so that slide1 acts along x and
// slide2 across it. The contact itself is kept.
int AlongX(Contact& contact, void*) {
    contact.hasPrimaryDirection = true;
    contact.primaryDirection = {1, 0, 0};
    return 1;
}

// The slides are speeds of the surfaces, handed on only by friction: with
// grip a box on the ground is carried along, without it the slides of
// 10000 do nothing.
TEST_F(PhysKitTest, SlidesCarryABodyOnlyThroughFriction) {
    struct Case {
        float friction;
        float slide1, slide2;
        float speed;
    };
    const Case cases[] = {{1.0f, 2.0f, 0.0f, 2.0f}, {0.0f, 10000.0f, 10000.0f, 0.0f}};
    for (const Case& c : cases) {
        Make(UniverseSizes{});
        universe->SetPairCallback(0, 0, &AlongX, nullptr);
        physkit::ContactParams* p = universe->GetContactParams(0, 0);
        p->SetFriction(c.friction);
        p->slide1 = c.slide1;
        p->slide2 = c.slide2;
        Ground();
        Body* body = DynamicModel(universe->CreateBox(1, 1, 1), {0, 0, 0.5f}, 1);
        body->SetInertiaDiagonal({1.0f / 6, 1.0f / 6, 1.0f / 6});
        Run(60);
        const Vec3 v = body->GetLinearVelocity();
        // The sign depends on which body of the contact comes first, so the size alone is
        // compared.
        EXPECT_NEAR(std::fabs(v.x), c.speed, 0.05f) << c.slide1;
        EXPECT_NEAR(v.y, 0.0f, 0.05f) << c.slide1;
    }
}

TEST(PhysKitMapping, SpringBecomesErpAndCfm) {
    float erp = 0, cfm = 0;
    // With step h, stiffness k and damping d, h * k is 833.33, erp is hk / (hk + d) = 833.33 /
    // 833.73 = 0.99952 and cfm is 1 / (hk + d) = 0.0011994.
    SpringToErpCfm(1.0f / 60, 50000, 0.4f, erp, cfm);
    EXPECT_NEAR(erp, 0.99952f, 1e-5f);
    EXPECT_NEAR(cfm, 0.0011994f, 1e-6f);
}

TEST_F(PhysKitTest, NegativeContactValuesAreStoredAsZeroWithAWarning) {
    ContactParams* p = universe->GetContactParams(0, 0);
    p->SetFriction(-1);
    p->SetRestitution(-0.5f);
    p->SetSoftness(-2);
    p->SetPrimarySlip(-1);
    p->SetSecondarySlip(0.25f);
    // SetFriction writes both directions at once, so one negative call zeroes two fields but warns
    // once.
    EXPECT_EQ(p->friction1, 0);
    EXPECT_EQ(p->friction2, 0);
    EXPECT_EQ(p->restitution, 0);
    EXPECT_EQ(p->softness, 0);
    EXPECT_EQ(p->slip1, 0);
    EXPECT_EQ(p->slip2, 0.25f);
    // Four calls had negative values; the slip of 0.25 is stored as given and adds no message.
    EXPECT_EQ(messages.lines.size(), 4u);
    // One record per pair, whichever order asks.
    EXPECT_EQ(universe->GetContactParams(2, 5), universe->GetContactParams(5, 2));
}

// Notes which element of the aggregate was touched. The aggregate may be on either side of the
// contact, and the other side carries a negative element index.
int RecordElement(Contact& contact, void* user) {
    auto* seen = static_cast<std::vector<int>*>(user);
    seen->push_back(contact.elements[0] >= 0 ? contact.elements[0] : contact.elements[1]);
    return 1;
}

TEST_F(PhysKitTest, AggregateContactsNameTheirElement) {
    std::vector<int> seen;
    universe->SetPairCallback(0, 0, &RecordElement, &seen);
    Ground();
    Geometry* aggregate = universe->CreateAggregate(2);
    ASSERT_STREQ(aggregate->TypeName(), "McdAggregate");
    Transform high;
    high.SetPosition({0, 0, 2});
    Transform low;
    ASSERT_TRUE(aggregate->InsertElement(universe->CreateSphere(0.5f), high));
    ASSERT_TRUE(aggregate->InsertElement(universe->CreateBox(1, 1, 1), low));
    // The aggregate was created for two elements, so a third is refused.
    EXPECT_FALSE(aggregate->InsertElement(universe->CreateSphere(1), low));
    DynamicModel(aggregate, {0, 0, 0.6f}, 2);
    Run(30);
    ASSERT_FALSE(seen.empty());
    for (int element : seen) {
        // At height 0.6 the box, element 1, has its underside 0.1 above the ground and lands,
        // while the sphere two units higher stays clear of it. An index of 0 would name the wrong
        // element.
        EXPECT_EQ(element, 1);
    }
}

TEST_F(PhysKitTest, CentreOfMassOffsetKeepsTheReferencePoint) {
    Body* body = universe->CreateBody();
    body->SetPosition({1, 2, 3});
    // Moving the centre of mass must not change what the position refers to: GetPosition still
    // answers the point that was set, not the new centre 1 below it.
    body->SetCenterOfMassOffset({0, 0, -1});
    const Vec3 p = body->GetPosition();
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.z, 3);
    Model* model = universe->CreateModel(universe->CreateSphere(1));
    model->SetBody(body);
    // Entry 14 is the z translation, so a model attached after the offset is placed by the
    // reference point too.
    EXPECT_FLOAT_EQ(model->GetTransform().m[14], 3);
}

}  // namespace
