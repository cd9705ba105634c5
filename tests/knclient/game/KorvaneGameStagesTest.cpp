// The launch of a projectile's second stage.
#include <gtest/gtest.h>

#include "knclient/game/parts/KorvaneGameFire.h"

namespace {

// Pins the branch that launches along the first projectile's orientation. An inherited velocity is
// limited on each axis by itself, so 450, -450 and 10 become 400, -400 and 10, and the heading may
// change with it.
TEST(KorvaneGameStagesTest, AlongTheOrientationEachAxisIsClampedTo400) {
    KorvaneGameFire::StageLaunch launch;
    launch.alongOrientation = true;
    launch.inheritVelocity = true;
    launch.firstVelocity = Vector3d(450.0f, -450.0f, 10.0f);
    launch.firstOrientation = {0, 0, 0};
    Vector3d velocity;
    std::array<int32_t, 3> orientation{};
    KorvaneGameFire::ComputeStageLaunch(launch, velocity, orientation);
    EXPECT_FLOAT_EQ(velocity.x, 400.0f);
    EXPECT_FLOAT_EQ(velocity.y, -400.0f);
    EXPECT_FLOAT_EQ(velocity.z, 10.0f);
    EXPECT_EQ(orientation, launch.firstOrientation);
    // Without inheriting, the speed and the lob add along the orientation.
    launch.inheritVelocity = false;
    launch.initialSpeed = 100.0f;
    launch.lobVelocity = Vector3d(0.0f, 0.0f, 5.0f);
    // The vectors of the first call are passed in again, so y near 0 also shows that the old -400
    // is overwritten and firstVelocity plays no part.
    KorvaneGameFire::ComputeStageLaunch(launch, velocity, orientation);
    EXPECT_NEAR(velocity.x, 100.0f, 1e-3f);
    EXPECT_NEAR(velocity.y, 0.0f, 1e-3f);
    EXPECT_NEAR(velocity.z, 5.0f, 1e-3f);
}

// Leaves alongOrientation at its default, which takes the stage direction's branch: 450 passes
// here without the limit of 400.
TEST(KorvaneGameStagesTest, FromAStagePointTheVelocityKeepsItsSize) {
    KorvaneGameFire::StageLaunch launch;
    launch.inheritVelocity = true;
    launch.firstVelocity = Vector3d(450.0f, -450.0f, 0.0f);
    launch.initialSpeed = 0.0f;
    launch.stageDirection = Vector3d(1.0f, 0.0f, 0.0f);
    Vector3d velocity;
    std::array<int32_t, 3> orientation{};
    KorvaneGameFire::ComputeStageLaunch(launch, velocity, orientation);
    EXPECT_FLOAT_EQ(velocity.x, 450.0f);
    EXPECT_FLOAT_EQ(velocity.y, -450.0f);
    // Heading south-east: yaw −1/8 turn, masked into 0..16383.
    EXPECT_EQ(orientation[0], 0);
    EXPECT_EQ(orientation[1], 0);
    // A full turn is 16384 units, so an eighth is 2048 and -2048 wraps to 14336.
    EXPECT_EQ(orientation[2], 16384 - 2048);

    launch.inheritVelocity = false;
    launch.initialSpeed = 10.0f;
    launch.stageDirection = Vector3d(0.0f, 0.0f, 1.0f);
    KorvaneGameFire::ComputeStageLaunch(launch, velocity, orientation);
    EXPECT_NEAR(velocity.z, 10.0f, 1e-4f);
    // Straight up: pitch a quarter turn up (negative), yaw 0.
    EXPECT_EQ(orientation[0], 0);
    // Pitch keeps its sign, unlike yaw: it stays -4096 and isn't wrapped to 12288.
    EXPECT_EQ(orientation[1], -4096);
    EXPECT_EQ(orientation[2], 0);
}

}  // namespace
