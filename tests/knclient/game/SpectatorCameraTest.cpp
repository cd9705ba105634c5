// The free camera of a client without a player: placed from the overview,
// flown by the free camera's keys and turned by the mouse through the
// camera manager.
#include "knclient/game/view/SpectatorCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/math/Angle.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/game/view/ViewForward.h"

namespace {

// Passes the angles on in the order roll, pitch, yaw, giving a direction the tests can compare
// with plain vectors.
Vector3d CameraForward(const CameraAngles& angles) {
    return ViewForward({angles.roll, angles.pitch, angles.yaw});
}

float Length(const Vector3d& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

}  // namespace

// The first case looks along (0, 110, -40), about 117.05 long, so the expected direction is about
// (0, 0.940, -0.342). Angles are whole steps of a circle, hence the tolerance of 0.01.
TEST(SpectatorCameraTest, ItLooksFromTheEyeAtTheTarget) {
    const struct {
        Vector3d eye;
        Vector3d target;
    } cases[] = {
        {{0, -110, 45}, {0, 0, 5}},
        {{10, 10, 10}, {-20, 10, 10}},
        {{0, 0, 50}, {30, -40, 0}},
    };
    for (const auto& c : cases) {
        SpectatorCamera camera;
        camera.LookFrom(c.eye, c.target);
        ASSERT_TRUE(camera.IsPlaced());
        Vector3d want = c.target - c.eye;
        // Scaled to length one to match the view direction. Eye and target must differ in every
        // case, or this divides by zero.
        want = want * (1.0f / Length(want));
        const Vector3d got = CameraForward(camera.GetAngles());
        EXPECT_NEAR(got.x, want.x, 0.01f);
        EXPECT_NEAR(got.y, want.y, 0.01f);
        EXPECT_NEAR(got.z, want.z, 0.01f);
        EXPECT_EQ(camera.GetPosition().x, c.eye.x);
    }
}

// The view points 45 degrees down, yet forward must move a full step in y and none in z. Flight
// along the view would give about 0.707 of a step in y and the same downwards. Facing north,
// strafing left is towards negative x.
TEST(SpectatorCameraTest, KeysFlyItLevelAndOtherKeysPass) {
    SpectatorCamera camera;
    // Looking north and down.
    camera.LookFrom({0, 0, 20}, {0, 20, 0});
    const struct {
        int32_t key;
        Vector3d moved;
    } cases[] = {
        {CameraManager::kKeyForward, {0, SpectatorCamera::kStep, 0}},
        {CameraManager::kKeyBack, {0, -SpectatorCamera::kStep, 0}},
        {SpectatorCamera::kKeyStrafeLeft, {-SpectatorCamera::kStep, 0, 0}},
        {SpectatorCamera::kKeyStrafeRight, {SpectatorCamera::kStep, 0, 0}},
        {SpectatorCamera::kKeyRaise, {0, 0, SpectatorCamera::kStep}},
        {SpectatorCamera::kKeyLower, {0, 0, -SpectatorCamera::kStep}},
    };
    for (const auto& c : cases) {
        // One camera serves all the cases, so each move is measured from where the last key left
        // it.
        const Vector3d before = camera.GetPosition();
        EXPECT_EQ(camera.HandleKey(c.key), 0) << c.key;
        const Vector3d moved = camera.GetPosition() - before;
        EXPECT_NEAR(moved.x, c.moved.x, 0.001f) << c.key;
        EXPECT_NEAR(moved.y, c.moved.y, 0.001f) << c.key;
        EXPECT_NEAR(moved.z, c.moved.z, 0.001f) << c.key;
    }
    const CameraAngles angles = camera.GetAngles();
    // A handled key comes back as 0, an unhandled one as itself, so a caller can pass it on.
    EXPECT_EQ(camera.HandleKey('x'), 'x');
    EXPECT_EQ(camera.GetAngles().yaw, angles.yaw);
    EXPECT_EQ(camera.HandleKey(SpectatorCamera::kKeyTurnLeft), 0);
    // Turning left adds to the yaw, and the mask wraps a sum that runs past the full circle.
    EXPECT_EQ(camera.GetAngles().yaw, (angles.yaw + SpectatorCamera::kTurnStep) & kAngleMask);
}

TEST(SpectatorCameraTest, TheCameraManagersFreeModeTurnsAndFliesIt) {
    SpectatorCamera spectator;
    spectator.LookFrom({0, -110, 45}, {0, 0, 5});
    CameraManager camera;
    camera.SetFreeCamera(&spectator);
    // First person: neither the mouse nor the keys reach it.
    camera.OnMouseMove(10, 0);
    EXPECT_EQ(camera.HandleFreeCameraKey(CameraManager::kKeyForward), CameraManager::kKeyForward);
    const CameraAngles start = spectator.GetAngles();
    (void)camera.SetMode(CameraManager::kFree);
    camera.OnMouseMove(10, -5);
    // Each unit of mouse travel turns four angle steps: 10 across adds 40 to the yaw, and -5 takes
    // 20 from the pitch. Both wrap by the mask.
    EXPECT_EQ(spectator.GetAngles().yaw, (start.yaw + 40) & kAngleMask);
    EXPECT_EQ(spectator.GetAngles().pitch, (start.pitch - 20) & kAngleMask);
    const Vector3d before = spectator.GetPosition();
    EXPECT_EQ(camera.HandleFreeCameraKey(CameraManager::kKeyForward), 0);
    // The mouse has turned the view slightly off the y axis, so only the direction of travel is
    // checked, not a whole step.
    EXPECT_GT(spectator.GetPosition().y, before.y);
    // The manager's pose is the spectator's.
    Vector3d eye;
    CameraAngles angles;
    EXPECT_TRUE(camera.GetCameraPose(eye, angles));
    EXPECT_EQ(eye.y, spectator.GetPosition().y);
    EXPECT_EQ(angles.yaw, spectator.GetAngles().yaw);
}
