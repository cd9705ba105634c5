// The launch of a multi-stage projectile's next stage.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/LocalGuidFactory.h"
#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ProjectilePort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileMessages.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"

namespace {
namespace FILE_LOCAL {

// Turns a vector by three angles, taken in the order SetRotationAngles expects. Applied to a
// vector along x, it turns a stage point's angles into a direction in space.
Vector3d Rotate(const std::array<int32_t, 3>& angles, const Vector3d& v) {
    Matrix rotation;
    rotation.SetRotationAngles(angles[0], angles[1], angles[2]);
    return rotation.RotateVector(v);
}

// Seconds to fall from the top of an arc down by the height (none when the
// point is above the top).
float FallSeconds(float below) {
    // Heights come in relative to the top, so a point under it is negative and the negated factor
    // makes the product positive. The root of that squared time is the fall time.
    const float squared = below * -KorvaneGameFire::kFallTimeSquaredPerUnit;
    return squared > 0.0f ? std::sqrt(squared) : 0.0f;
}

}  // namespace FILE_LOCAL
}  // namespace

// Works from the values in the launch record alone and fills both outputs on either path. The
// first path keeps the first stage's orientation and adds the lob, the second aims by the stage
// point and derives the orientation from the resulting velocity.
void KorvaneGameFire::ComputeStageLaunch(const StageLaunch& launch, Vector3d& velocity,
                                         std::array<int32_t, 3>& orientation) {
    Matrix rotation;
    rotation.SetRotationAngles(launch.firstOrientation[0], launch.firstOrientation[1],
                               launch.firstOrientation[2]);
    const Vector3d inherited = launch.inheritVelocity ? launch.firstVelocity : Vector3d();
    if (launch.alongOrientation) {
        orientation = launch.firstOrientation;
        velocity = rotation.RotateVector(Vector3d(launch.initialSpeed, 0.0f, 0.0f)) + inherited +
                   launch.lobVelocity;
        // Each axis is clamped on its own, so a velocity over the limit on one axis changes
        // direction as well as speed.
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
    // The heading is taken after the inherited velocity is added, so the nose follows the real
    // path and not the bare stage direction.
    Vector3d heading = velocity;
    heading.Normalize();
    // The clamp keeps a rounding error just past 1 from making asin return NaN. Pitch is negated
    // because climbing is a negative angle here: a heading of (0, 0, 1) gives minus a quarter
    // turn.
    const int32_t pitch = RadiansToAngleRounded(-std::asin(std::clamp(heading.z, -1.0f, 1.0f)));
    // atan2 returns negative angles for half of the circle, and the mask wraps them into the
    // positive range.
    const int32_t yaw = RadiansToAngleRounded(std::atan2(heading.y, heading.x)) & kAngleMask;
    // Roll stays 0: the second angle turns about y, the pitch.
    orientation = {0, pitch, yaw};
}

// Returns the new projectile, already active and watched, or null when something needed is lacking
// or creation fails.
GameObject* KorvaneGameFire::SpawnSecondStageProjectile(Projectile* first) {
    if (first == nullptr || mGame.mObjectManager == nullptr || mGame.mClientObjects == nullptr) {
        return nullptr;
    }
    const StringRef type = first->GetProjectileProperties()->secondaryProjectileName;
    uint16_t guid = 0;
    // A first stage without a guid gets a next stage without one, and nothing is allocated.
    // Otherwise a guid must be free before the object is created.
    if (first->GetGuid() != 0 && !mGame.mGuidFactory3->TryAllocate(guid)) {
        return nullptr;
    }
    GameObject* object = mGame.mObjectManager->CreateGameObject(type, guid, 0);
    // Both failures end here: an object of another class is destroyed first, then the allocated
    // guid is released so that it can be used again.
    if (object == nullptr || !object->IsKindOf(ObjectClassId::Projectile)) {
        if (object != nullptr) {
            mGame.mObjectManager->DestroyGameObject(object, true);
        }
        if (guid != 0) {
            mGame.mGuidFactory3->Release(guid);
        }
        return nullptr;
    }
    auto* next = static_cast<Projectile*>(object);
    if (guid != 0) {
        mGame.mClientObjects->ProjectileOf(*next).ResetTrail();
    }
    next->SetFlag11(true);
    next->SetEmpire(first->GetEmpire());
    // A negative count is treated as 0. The count is also the index of the stage point used, so it
    // is read before it is raised below.
    const int32_t stage =
        std::max(mGame.mClientObjects->ProjectileOf(*first).GetSpawnedStageCount(), 0);
    StageLaunch launch;
    launch.alongOrientation = mGame.mClientObjects->ProjectileOf(*first).LaunchesAlongOrientation();
    launch.firstOrientation = first->GetOrientation();
    launch.firstVelocity = first->GetVelocity();
    launch.inheritVelocity = next->IsAddParentVelocity();
    launch.initialSpeed = next->GetInitialVelocity();
    launch.lobVelocity = GetLobVelocity(*first, stage);
    std::array<int32_t, 3> point{};
    first->GetSecondaryProjectileOrientation(static_cast<uint32_t>(stage), point);
    launch.stageDirection = FILE_LOCAL::Rotate(point, Vector3d(1.0f, 0.0f, 0.0f));
    Vector3d velocity;
    std::array<int32_t, 3> orientation{};
    ComputeStageLaunch(launch, velocity, orientation);
    // Orientation, position, velocity and parent guid are all set before the spawn message goes
    // out and the projectile is activated, so receivers see a complete object.
    next->SetOrientation(orientation[0], orientation[1], orientation[2]);
    next->SetPosition(first->GetPosition());
    next->SetVelocity(velocity);
    next->SetParentStageGuid(first->GetGuid());
    ProjectileSlaveSpawnedMessage spawned(first, next);
    first->Deliver(spawned);
    next->SetActive(true);
    // Moves the next call on to the following stage point: a count of 2 uses point 2 here and
    // leaves 3.
    mGame.mClientObjects->ProjectileOf(*first).SetSpawnedStageCount(stage + 1);
    mGame.mClientObjects->ProjectileOf(*next).SetLaunchPosition(next->GetPosition());
    mGame.Shots().WatchProjectile(next);
    return next;
}

// Finds the speed that carries the stage its configured distance from the centre in the time left
// to fall. The result is zero when the projectile doesn't launch along its orientation or has no
// target point.
Vector3d KorvaneGameFire::GetLobVelocity(Projectile& first, int32_t stage) {
    if (mGame.mClientObjects == nullptr ||
        !mGame.mClientObjects->ProjectileOf(first).LaunchesAlongOrientation()) {
        return Vector3d();
    }
    Vector3d target;
    // The lazed point is preferred, and the ballistic impact is asked for only when there is none.
    if (!mGame.mClientObjects->ProjectileOf(first).GetLazedPoint(target) &&
        !mGame.mClientObjects->ProjectileOf(first).GetBallisticImpact(target)) {
        return Vector3d();
    }
    const float top = mGame.mClientObjects->ProjectileOf(first).GetArcHeight();
    // Both times count from the top of the arc, so their difference is the time still to fall.
    // With 5 seconds to the target height and 3 to the present one, 2 remain, and a distance of 10
    // gives a speed of 5.
    const float seconds = FILE_LOCAL::FallSeconds(target.z - top) -
                          FILE_LOCAL::FallSeconds(first.GetPosition().z - top);
    // Written as a negated test so that NaN is turned away too. It also keeps the division below
    // from a zero, negative or tiny time.
    if (!(seconds > 0.01f)) {
        return Vector3d();
    }
    const auto index = static_cast<uint32_t>(std::max(stage, 0));
    const float speed = first.GetSecondaryProjectileDistance(index) / seconds;
    std::array<int32_t, 3> point{};
    first.GetSecondaryProjectileOrientation(index, point);
    return FILE_LOCAL::Rotate(point, Vector3d(speed, 0.0f, 0.0f));
}
