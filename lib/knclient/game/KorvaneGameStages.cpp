// The launch of a multi-stage projectile's next stage.
#include <algorithm>
#include <cmath>

#include "core/Matrix.h"
#include "knclient/game/KorvaneGame.h"

#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {

constexpr float kUnitsPerRadian = 2607.5945f;
constexpr int32_t kAngleMask = 0x3FFF;

}  // namespace FILE_LOCAL
}  // namespace

void KorvaneGame::ComputeStageLaunch(const StageLaunch& launch, Vector3d& velocity,
                                     std::array<int32_t, 3>& orientation) {
    Matrix rotation;
    rotation.SetRotationAngles(launch.firstOrientation[0], launch.firstOrientation[1],
                               launch.firstOrientation[2]);
    const Vector3d inherited = launch.inheritVelocity ? launch.firstVelocity : Vector3d();
    if (launch.alongOrientation) {
        orientation = launch.firstOrientation;
        velocity = rotation.RotateVector(Vector3d(launch.initialSpeed, 0.0f, 0.0f)) + inherited +
                   launch.lobVelocity;
        velocity.x = std::clamp(velocity.x, -kStageSpeedLimit, kStageSpeedLimit);
        velocity.y = std::clamp(velocity.y, -kStageSpeedLimit, kStageSpeedLimit);
        velocity.z = std::clamp(velocity.z, -kStageSpeedLimit, kStageSpeedLimit);
        return;
    }
    // From a stage point: its direction in the first stage's frame, with the
    // orientation following the flight.
    Vector3d direction = rotation.RotateVector(launch.stageDirection);
    direction.Normalize();
    velocity = direction * launch.initialSpeed + inherited;
    Vector3d heading = velocity;
    heading.Normalize();
    const auto pitch = static_cast<int32_t>(
        std::lround(-std::asin(std::clamp(heading.z, -1.0f, 1.0f)) * FILE_LOCAL::kUnitsPerRadian));
    const auto yaw = static_cast<int32_t>(std::lround(std::atan2(heading.y, heading.x) *
                                                      FILE_LOCAL::kUnitsPerRadian)) &
                     FILE_LOCAL::kAngleMask;
    // Roll stays 0: the second angle turns about y, the pitch.
    orientation = {0, pitch, yaw};
}
