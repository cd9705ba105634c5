// The vehicle's wheels: the wheel list, each physical wheel's joint, the
// steering angle's steps, the forward speed, the wheels' spin, and the drive
// step that hands every wheel joint its desired speed and power.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "knclient/objects/ContentName.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleWheelDrive.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/properties/ClientWheelProperties.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {

constexpr float kTurnsPerMetre = 0.15915494f;  // 1 / (2 pi)
constexpr int32_t kFullTurn = 16384;
constexpr float kTinySpeedSquared = 0.001f;
constexpr float kLockedPower = 10000.0f;
// The collision zone gathers the coarse ground representation in mode 2.
constexpr int32_t kCoarseZoneMode = 2;
// The zone reaches this far above and below the vehicle's centre, or past
// the physics model's floor and roof for the kinds that take its height.
constexpr float kZoneHalfHeight = 3.0f;

bool TakesZoneHeightFromModel(int32_t kind) {
    return kind == kVehicleApc || kind == kVehicleProwler || kind == kVehicleVanguard ||
           kind == kVehicleApcAu || kind == kVehicleApcZu || kind == kVehicleApcOl;
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientVehicle::GetCollisionZoneRegion(ZoneRegion& region) {
    using namespace FILE_LOCAL;
    region = ZoneRegion{};
    const float r = GetGameObject()->GetRadius();
    float bottom = -kZoneHalfHeight;
    float top = kZoneHalfHeight;
    // The tall carriers and tanks gather from below their model's floor to
    // above its roof.
    if (TakesZoneHeightFromModel(mKind)) {
        PhysicsFactory* physics = Physics();
        const StringRef model = GetPhysicsModelName();
        Vector3d low, high;
        if (physics != nullptr && !model.IsNull() &&
            physics->GetRaytraceBoundForModel(model, low, high) > 0.0f) {
            bottom = low.z - kZoneHalfHeight;
            top = high.z + kZoneHalfHeight;
        }
    }
    region.low = Vector3d(-r, -r, bottom);
    region.high = Vector3d(r, r, top);
    // A type that asks for it gathers the coarse form of the ground.
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    if (record != nullptr && record->TestVehicleFlag(VehicleProperties::kUsesCoarseCrep)) {
        region.mode = kCoarseZoneMode;
    }
    // A vehicle that floats gathers the water's surface as ground too.
    region.full = FloatsOnWater();
}

void ClientVehicle::OnPhysicsCreated() {
    ClientGameObject::OnPhysicsCreated();
    mWheelDrive.BuildWheels();
    mWheelDrive.BindWheels();
    mWheelDrive.BindWheelPhysics();
}

void ClientVehicle::UpdateSteering(float dt) {
    if (mWheels.empty()) {
        return;
    }
    const float limit = mWheelDrive.GetSteeringLimit();
    const float rateScale =
        mVehicleProperties != nullptr ? mVehicleProperties->inverseSecondsToMaxWheel : 0.0f;
    // Angle units are truncated, as everywhere in the frame's updates.
    const auto target = static_cast<int32_t>(limit * mSteerInput * kAngleUnitsPerRadian);
    const auto rate = static_cast<int32_t>(limit * rateScale * dt * kAngleUnitsPerRadian);
    for (const auto& wheel : mWheels) {
        if (!wheel->steers) {
            continue;
        }
        const int32_t gap = target - wheel->steeringAngle;
        wheel->steeringAngle += std::clamp(gap, -rate, rate);
        mSteeringAngle = wheel->steeringAngle;
    }
}

void ClientVehicle::ComputeForwardSpeed(float dt) {
    (void)dt;
    GameObject& shared = *GetGameObject();
    shared.SetVelocity(mVelocity);
    mForwardSpeed = mVelocity.Dot(VehicleWheelDrive::ForwardAxis(shared));
}

void ClientVehicle::UpdateWheels(float dt) {
    using namespace FILE_LOCAL;
    GameObject& shared = *GetGameObject();
    Physics_C* physics = GetPhysics();
    const bool active = physics != nullptr && physics->IsPrimaryBodyEnabled();
    const Vector3d forward = VehicleWheelDrive::ForwardAxis(shared);
    if (active) {
        if (mVelocity.Dot(mVelocity) < kTinySpeedSquared) {
            mVelocity = Vector3d();
            shared.SetVelocity(Vector3d());
        }
        mForwardSpeed = mVelocity.Dot(forward);
    }
    mAutoDrive.UpdateAutoDrive(dt);
    const float speed = active ? mForwardSpeed : mVelocity.Dot(forward);
    const Vehicle* vehicle = GetVehicle();
    const bool driven = vehicle != nullptr && vehicle->HasDriver();
    const float idleBrake = mVehicleProperties != nullptr
                                ? mVehicleProperties->brakeTorque + mVehicleProperties->idleTorque
                                : 0.0f;
    for (const auto& wheel : mWheels) {
        const ClientWheelProperties& record = *wheel->properties;
        if (active && wheel->jointPart != nullptr) {
            if (IsCarryingOrCarried()) {
                physics->SetModelDesiredVelocityAndPower(wheel->jointPart, 0.0f, kLockedPower);
            } else if (!driven) {
                physics->SetModelDesiredVelocityAndPower(wheel->jointPart, 0.0f, idleBrake);
            }
            if (wheel->steers) {
                physics->SetModelSteeringAngle(
                    wheel->jointPart,
                    static_cast<float>(wheel->steeringAngle) / kAngleUnitsPerRadian);
            }
        }
        if (record.tread != 0) {
            mWheelDrive.ScrollTread(record, record.inverseRollMaterialLength * speed,
                                    0.5f * mSteerInput * record.direction);
        } else if (record.radius > 0.0f) {
            const auto turn =
                static_cast<int32_t>(speed * (kTurnsPerMetre / record.radius) * dt * kFullTurn);
            wheel->spinAngle = ((wheel->spinAngle + turn) % kFullTurn + kFullTurn) % kFullTurn;
        }
    }
    if (active && IsSpitfireTurret(mKind)) {
        // A spitfire stands where the world put it: held at its place and
        // its angles, only its z free to settle.
        const std::array<int32_t, 3> angles = shared.GetOrientation();
        (void)physics->SetConstraintPosition(shared.GetPosition());
        (void)physics->SetConstraintOrientation(angles.data());
        physics->ConstrainOrientation(1.0f, 1.0f, 1.0f);
        physics->ConstrainPosition(1.0f, 1.0f, 2.0f);
    }
    if (vehicle != nullptr && !vehicle->IsTurret() && mKind != kVehicleImplantTerminal) {
        const VehicleProperties* limits = vehicle->GetVehicleProperties();
        const float top = limits != nullptr ? limits->maxForwardSpeed : 0.0f;
        const float reverse = limits != nullptr ? limits->maxReverseSpeed : 0.0f;
        const float limit = mForwardSpeed >= 0.0f ? top : reverse;
        mSpeedFraction = limit > 0.0f ? mForwardSpeed / limit : 0.0f;
    }
}

void ClientVehicle::PhysicsStep(float dt) {
    if (mWheelDrive.RollsOnWheels() && IsControlledLocally()) {
        mWheelDrive.DriveStep(dt, true);
    }
}

void ClientVehicle::PhysicsStepPassive(float dt) {
    // The physics steps drive a vehicle this client drives; the frame's
    // passive step serves the others, so no level is stepped twice.
    if (mWheelDrive.RollsOnWheels() && !IsControlledLocally()) {
        mWheelDrive.DriveStep(dt, false);
    }
}
