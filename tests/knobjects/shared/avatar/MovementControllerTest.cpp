#include "knobjects/shared/avatar/MovementController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace movement_test {

const Vector3d kGravity(0.0f, 0.0f, -9.81f);

struct MotionResult {
    bool settled;
    Vector3d change;
    Vector3d desired;
};

MotionResult Step(const MovementController& controller, float dt, int32_t support,
                  const Vector3d& velocity, const Vector3d& position,
                  const Vector3d& normal = Vector3d(0, 0, 1)) {
    MotionResult result{};
    result.settled = controller.ComputeMotion(dt, support, kGravity, normal, velocity, position,
                                              0.2f, result.change, &result.desired);
    return result;
}

void ExpectNear(const Vector3d& actual, const Vector3d& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace movement_test

using movement_test::ExpectNear;
using movement_test::MotionResult;
using movement_test::Step;

TEST(MovementControllerTest, FreshControllerMovesNothing) {
    MovementController controller;
    EXPECT_EQ(controller.GetMode(), MovementController::kModeNone);
    EXPECT_EQ(controller.GetAcceleration(), 1.0f);
    EXPECT_EQ(controller.GetSpeedScale(), 0.0f);
    EXPECT_EQ(controller.GetMinDeceleration(), 0.0f);

    MotionResult idle = Step(controller, 0.1f, 1, Vector3d(3, 0, 0), Vector3d(1, 2, 3));
    EXPECT_FALSE(idle.settled);
    EXPECT_EQ(idle.change, Vector3d());
    EXPECT_EQ(idle.desired, Vector3d());

    // Even with an order the speed scale of 0 keeps the desired velocity at
    // zero: the object brakes at the acceleration limit.
    controller.MoveInDirection(Vector3d(1, 0, 0), 10.0f);
    MotionResult braking = Step(controller, 0.5f, 2, Vector3d(3, 0, 0), Vector3d());
    EXPECT_EQ(braking.desired, Vector3d());
    ExpectNear(braking.change, Vector3d(-0.5f, 0, 0));
    EXPECT_FALSE(braking.settled);

    // Support 0 wants no motion whatever the order.
    controller.SetSpeedScale(1.0f);
    MotionResult unsupported = Step(controller, 0.5f, 0, Vector3d(3, 0, 0), Vector3d());
    EXPECT_EQ(unsupported.change, Vector3d());
    EXPECT_EQ(unsupported.desired, Vector3d());
}

TEST(MovementControllerTest, OrderChecks) {
    MovementController controller;
    controller.SetSpeedScale(2.0f);
    controller.SetAcceleration(-3.0f);
    controller.SetMinDeceleration(-1.0f);
    EXPECT_EQ(controller.GetAcceleration(), 0.0f);
    EXPECT_EQ(controller.GetMinDeceleration(), 0.0f);
    controller.SetSpeedScale(-1.0f);
    EXPECT_EQ(controller.GetSpeedScale(), 0.0f);

    controller.MoveToPoint(Vector3d(5, 0, 0), -1.0f, 4.0f, 9.0f);
    EXPECT_EQ(controller.GetMode(), MovementController::kModePoint);
    EXPECT_EQ(controller.GetArrivalDistance(), 0.0f);
    EXPECT_EQ(controller.GetMaxSpeed(), 4.0f);
    EXPECT_EQ(controller.GetArrivalSpeed(), 4.0f);  // lowered to the maximum

    controller.MoveToPoint(Vector3d(5, 0, 0), 1.0f, -4.0f, -2.0f);
    EXPECT_EQ(controller.GetMaxSpeed(), 0.0f);
    EXPECT_EQ(controller.GetArrivalSpeed(), 0.0f);

    // A target at the world origin counts as no target.
    controller.MoveToPoint(Vector3d(0, 0, 0), 1.0f, 8.0f, 2.0f);
    EXPECT_EQ(controller.GetMaxSpeed(), 0.0f);
    EXPECT_EQ(controller.GetArrivalSpeed(), 0.0f);
    EXPECT_EQ(controller.GetArrivalDistance(), 1.0f);

    // Stop keeps the tuning values.
    controller.SetAcceleration(7.0f);
    controller.SetSpeedScale(0.5f);
    controller.Stop();
    EXPECT_EQ(controller.GetMode(), MovementController::kModeNone);
    EXPECT_EQ(controller.GetVector(), Vector3d());
    EXPECT_EQ(controller.GetArrivalDistance(), 0.0f);
    EXPECT_EQ(controller.GetAcceleration(), 7.0f);
    EXPECT_EQ(controller.GetSpeedScale(), 0.5f);
}

TEST(MovementControllerTest, ZeroDirectionBehavesLikeHold) {
    MovementController held;
    MovementController zero;
    for (MovementController* c : {&held, &zero}) {
        c->SetSpeedScale(1.0f);
        c->SetAcceleration(2.0f);
    }
    held.MoveInDirection(Vector3d(1, 0, 0), 5.0f);
    held.Hold();
    zero.MoveInDirection(Vector3d(0, 0, 0), 5.0f);
    EXPECT_EQ(zero.GetMode(), held.GetMode());
    EXPECT_EQ(zero.GetMaxSpeed(), 0.0f);
    EXPECT_EQ(zero.GetArrivalSpeed(), 0.0f);

    // Moving fast: braking, not settled.  Slow enough to stop this frame:
    // settled.  Between: settled only at a speed of at most 0.01.
    struct Case {
        float speed;
        bool settled;
    };
    for (const Case& c :
         {Case{3.0f, false}, Case{0.1f, true}, Case{0.2099f, true}, Case{0.2101f, false}}) {
        MotionResult a = Step(held, 0.1f, 2, Vector3d(0, c.speed, 0), Vector3d());
        MotionResult b = Step(zero, 0.1f, 2, Vector3d(0, c.speed, 0), Vector3d());
        EXPECT_EQ(a.settled, c.settled) << c.speed;
        EXPECT_EQ(b.settled, c.settled) << c.speed;
        EXPECT_EQ(a.change, b.change);
        EXPECT_EQ(a.desired, Vector3d());
    }
}

TEST(MovementControllerTest, DirectionModeAcceleratesTowardsScaledSpeed) {
    MovementController controller;
    controller.SetSpeedScale(0.5f);
    controller.SetAcceleration(4.0f);
    controller.MoveInDirection(Vector3d(0, 3, 0), 8.0f);  // not normalised by the order

    MotionResult step = Step(controller, 0.25f, 2, Vector3d(), Vector3d(50, 50, 50));
    ExpectNear(step.desired, Vector3d(0, 4, 0));
    ExpectNear(step.change, Vector3d(0, 1, 0));
    EXPECT_FALSE(step.settled);

    MotionResult close = Step(controller, 0.25f, 2, Vector3d(0, 3.5f, 0), Vector3d());
    ExpectNear(close.change, Vector3d(0, 0.5f, 0));  // within the limit: unclipped
}

TEST(MovementControllerTest, VelocityChangeNeverExceedsAccelerationTimesDt) {
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 214013u + 2531011u;
        return static_cast<float>((seed >> 16) & 0x7FFF) / 32767.0f * 2.0f - 1.0f;
    };
    for (int i = 0; i < 500; ++i) {
        MovementController controller;
        const float acceleration = (next() + 1.0f) * 20.0f;
        const float minDeceleration = (next() + 1.0f) * 30.0f;
        controller.SetAcceleration(acceleration);
        controller.SetMinDeceleration(minDeceleration);
        controller.SetSpeedScale(next() + 1.0f);
        const bool pointMode = (i % 2) == 1;
        if (pointMode) {
            controller.MoveToPoint(Vector3d(next() * 100, next() * 100, next() * 10),
                                   (next() + 1.0f) * 3.0f, (next() + 1.0f) * 30.0f,
                                   (next() + 1.0f) * 10.0f);
        } else {
            controller.MoveInDirection(Vector3d(next(), next(), next()), (next() + 1.0f) * 30.0f);
        }
        const float dt = (next() + 1.0f) * 0.05f;
        const int32_t support = 1 + (i / 2) % 2;
        const Vector3d velocity(next() * 60, next() * 60, next() * 60);
        const Vector3d normal(next() * 0.3f, next() * 0.3f, 1.0f);
        MotionResult r =
            Step(controller, dt, support, velocity, Vector3d(next() * 100, 0, 0), normal);
        // Direction mode uses the ordinary acceleration; braking towards a
        // point may use up to 1.2 times the larger of acceleration and
        // minimum deceleration.
        const float bound =
            pointMode ? 1.2f * std::max(acceleration, minDeceleration) * dt : acceleration * dt;
        EXPECT_LE(r.change.Length(), bound * 1.0001f + 1e-6f) << "case " << i;
        if (!pointMode) {
            EXPECT_LE(r.change.Length(), acceleration * dt * 1.0001f + 1e-6f) << "case " << i;
        }
    }
}

TEST(MovementControllerTest, TinyClippedChangesAreDropped) {
    MovementController controller;
    controller.SetSpeedScale(1.0f);
    controller.SetAcceleration(1.0f);
    controller.Hold();
    // Limit 1e-6: a change of 5e-6 is dropped, one of 2e-5 is clipped.
    MotionResult dropped = Step(controller, 1e-6f, 2, Vector3d(5e-6f, 0, 0), Vector3d());
    EXPECT_EQ(dropped.change, Vector3d());
    MotionResult clipped = Step(controller, 1e-6f, 2, Vector3d(2e-5f, 0, 0), Vector3d());
    EXPECT_NEAR(clipped.change.x, -1e-6f, 1e-9f);
}

TEST(MovementControllerTest, SlopeKeepsDirectionInPlaneAndIgnoresVelocityIntoIt) {
    MovementController controller;
    controller.SetSpeedScale(1.0f);
    controller.SetAcceleration(1000.0f);
    controller.MoveInDirection(Vector3d(0, 1, 0), 6.0f);
    // A slope rising along +y by 30 degrees.
    const float s = 0.5f;
    const float c = std::sqrt(3.0f) * 0.5f;
    const Vector3d normal(0, -s, c);

    MotionResult first = Step(controller, 0.1f, 1, Vector3d(), Vector3d(), normal);
    EXPECT_NEAR(first.desired.Dot(normal), 0.0f, 1e-5f);
    EXPECT_NEAR(first.desired.Length(), 6.0f, 1e-4f);
    EXPECT_GT(first.desired.z, 0.0f);  // climbs with the slope

    // A velocity already at the desired one plus a part into the slope
    // needs no change.
    const Vector3d velocity = first.desired + normal * -4.0f;
    MotionResult second = Step(controller, 0.1f, 1, velocity, Vector3d(), normal);
    ExpectNear(second.change, Vector3d(), 1e-4f);

    // Free motion ignores the surface.
    MotionResult free = Step(controller, 0.1f, 2, Vector3d(), Vector3d(), normal);
    ExpectNear(free.desired, Vector3d(0, 6, 0));
}

TEST(MovementControllerTest, PointModeArrivesAndBrakes) {
    MovementController controller;
    controller.SetSpeedScale(1.0f);
    controller.SetAcceleration(1.0f);
    controller.SetMinDeceleration(5.0f);
    controller.MoveToPoint(Vector3d(100, 0, 0), 2.0f, 20.0f, 0.0f);

    // Far away: cruise towards the point at the ordinary acceleration.
    MotionResult far = Step(controller, 0.1f, 2, Vector3d(), Vector3d(0, 0, 0));
    ExpectNear(far.desired, Vector3d(20, 0, 0));
    ExpectNear(far.change, Vector3d(0.1f, 0, 0));
    EXPECT_FALSE(far.settled);

    // Inside the braking distance: aim at the arrival speed with the
    // deceleration capped at 1.2 x max(acceleration, minimum deceleration).
    MotionResult braking = Step(controller, 0.1f, 2, Vector3d(20, 0, 0), Vector3d(88, 0, 0));
    EXPECT_EQ(braking.desired, Vector3d());
    ExpectNear(braking.change, Vector3d(-0.6f, 0, 0));
    EXPECT_FALSE(braking.settled);

    // Within arrival distance + margin (2.2): settled, aiming at the arrival speed.
    MotionResult arrived = Step(controller, 0.1f, 2, Vector3d(1, 0, 0), Vector3d(97.9f, 0, 0));
    EXPECT_TRUE(arrived.settled);
    EXPECT_EQ(arrived.desired, Vector3d());
    // Settling does not change the order.
    EXPECT_EQ(controller.GetMode(), MovementController::kModePoint);
}

TEST(MovementControllerTest, BrakingNeedsBetweenAccelerationAndCap) {
    MovementController controller;
    controller.SetSpeedScale(1.0f);
    controller.SetAcceleration(1.0f);
    controller.SetMinDeceleration(10.0f);
    controller.MoveToPoint(Vector3d(100, 0, 0), 0.0f, 20.0f, 0.0f);
    // 10.2 to go at speed 6 (margin 0.2 brings d to 10): needs 36/2/10 = 1.8,
    // between the acceleration of 1 and the cap of 12.
    MotionResult r = Step(controller, 0.1f, 2, Vector3d(6, 0, 0), Vector3d(89.8f, 0, 0));
    EXPECT_NEAR(r.change.x, -0.18f, 1e-4f);
}

TEST(MovementControllerTest, ZeroAccelerationChangesNothingInPointMode) {
    MovementController controller;
    controller.SetSpeedScale(1.0f);
    controller.SetAcceleration(0.0f);
    controller.SetMinDeceleration(50.0f);
    controller.MoveToPoint(Vector3d(100, 0, 0), 0.0f, 20.0f, 0.0f);
    for (float x : {0.0f, 95.0f, 99.9f}) {
        MotionResult r = Step(controller, 0.1f, 2, Vector3d(20, 0, 0), Vector3d(x, 0, 0));
        EXPECT_EQ(r.change, Vector3d()) << x;
    }
    // The cruising speed is still what it aims at while far away.
    MotionResult r = Step(controller, 0.1f, 2, Vector3d(20, 0, 0), Vector3d(95, 0, 0));
    ExpectNear(r.desired, Vector3d(20, 0, 0));
}

TEST(MovementControllerTest, OriginTargetBrakes) {
    MovementController controller;
    controller.SetSpeedScale(1.0f);
    controller.SetAcceleration(2.0f);
    controller.MoveToPoint(Vector3d(0, 0, 0), 0.0f, 10.0f, 0.0f);
    MotionResult r = Step(controller, 0.5f, 2, Vector3d(0, 4, 0), Vector3d(50, 0, 0));
    EXPECT_EQ(r.desired, Vector3d());
    ExpectNear(r.change, Vector3d(0, -1, 0));
}
