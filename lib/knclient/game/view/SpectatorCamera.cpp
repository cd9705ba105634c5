/*
 * Holds the free camera's pose and changes it by direct placement, mouse turns and key offers.
 * LookFrom works out angles and goes through SetPose, which marks the camera as placed; Turn and
 * Move change the pose but leave that mark alone. HandleKey turns each known key into one fixed
 * step of Move or Turn.
 */
#include "knclient/game/view/SpectatorCamera.h"

#include <cmath>

#include "core/math/Angle.h"
#include "knclient/game/view/ViewForward.h"

void SpectatorCamera::SetPose(const Vector3d& position, const CameraAngles& angles) {
    mPosition = position;
    mAngles = angles;
    mPlaced = true;
}

void SpectatorCamera::LookFrom(const Vector3d& eye, const Vector3d& target) {
    const Vector3d d = target - eye;
    const float horizontal = std::sqrt(d.x * d.x + d.y * d.y);
    CameraAngles angles;
    // A target 10 units ahead and 10 below gives a pitch of 45 degrees, or 2048 units. The mask
    // brings negative angles back into one turn.
    angles.yaw = RadiansToAngleRounded(std::atan2(d.y, d.x)) & kAngleMask;
    // The view's rotation takes a positive pitch as looking down.
    angles.pitch = RadiansToAngleRounded(std::atan2(-d.z, horizontal)) & kAngleMask;
    SetPose(eye, angles);
}

void SpectatorCamera::Turn(int32_t yaw, int32_t pitch) {
    mAngles.yaw = (mAngles.yaw + yaw) & kAngleMask;
    mAngles.pitch = (mAngles.pitch + pitch) & kAngleMask;
}

void SpectatorCamera::Move(float forward, float sideways, float up) {
    // Flat directions: the camera flies level whatever its pitch.
    const Vector3d ahead = ViewForward({0, 0, mAngles.yaw});
    // Ahead turned a quarter turn: (1, 0) gives (0, 1), so positive sideways goes left.
    const Vector3d left(-ahead.y, ahead.x, 0.0f);
    mPosition = mPosition + ahead * (forward * kStep) + left * (sideways * kStep) +
                Vector3d(0.0f, 0.0f, up * kStep);
}

int32_t SpectatorCamera::HandleKey(int32_t key) {
    switch (key) {
        case CameraManager::kKeyForward:
            Move(1.0f, 0.0f, 0.0f);
            return 0;
        case CameraManager::kKeyBack:
            Move(-1.0f, 0.0f, 0.0f);
            return 0;
        case kKeyStrafeLeft:
            Move(0.0f, 1.0f, 0.0f);
            return 0;
        case kKeyStrafeRight:
            Move(0.0f, -1.0f, 0.0f);
            return 0;
        case kKeyRaise:
            Move(0.0f, 0.0f, 1.0f);
            return 0;
        case kKeyLower:
            Move(0.0f, 0.0f, -1.0f);
            return 0;
        case kKeyTurnLeft:
            Turn(kTurnStep, 0);
            return 0;
        case kKeyTurnRight:
            Turn(-kTurnStep, 0);
            return 0;
        // 0 tells the caller the key was used; an unknown key goes back unchanged.
        default:
            return key;
    }
}
