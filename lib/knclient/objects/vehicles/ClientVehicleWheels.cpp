// The vehicle's wheels: the wheel list, each physical wheel's joint, the
// steering angle's steps, the forward speed, the wheels' spin, and the drive
// step that hands every wheel joint its desired speed and power.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "knclient/objects/ContentName.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/properties/ClientWheelProperties.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {

constexpr float kUnitsPerRadian = 2607.5945f;
constexpr float kTurnsPerMetre = 0.15915494f;  // 1 / (2 pi)
constexpr int32_t kFullTurn = 16384;
constexpr int32_t kSlowingVirus = 6;
constexpr float kTinySteer = 1e-7f;
constexpr float kTinySpeedSquared = 0.001f;
constexpr float kLockedPower = 10000.0f;
constexpr float kGravity = -9.81f;
constexpr float kThrottleEpsilon = 0.01f;
// Extra gravity of a vehicle on the ground.
constexpr uint32_t kExtraGravityBit = 23;
// The collision zone gathers the coarse ground representation in mode 2.
constexpr int32_t kCoarseZoneMode = 2;

bool IsPhysical(const ClientWheelProperties& wheel) {
    return contentname::IsGiven(wheel.model) && wheel.hasPhysics;
}

Vector3d ForwardAxis(const GameObject& shared) {
    Matrix rotation;
    rotation.SetRotation(shared.GetOrientation().data());
    return rotation.RotateVector(Vector3d(1.0f, 0.0f, 0.0f));
}

float Dot(const Vector3d& a, const Vector3d& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A tread's material: the one found when the type was read, else the
// engine's material of that name once it has one (textures may load after
// the records).
engine3d::E3DHandle TreadMaterial(engine3d::Engine3d& engine, StringRef name,
                                  engine3d::E3DHandle found) {
    if (!found.IsNull() || !contentname::IsGiven(name)) {
        return found;
    }
    engine3d::MyThunk* thunk = engine.GetThunk();
    return thunk != nullptr && thunk->MaterialExists(name) ? thunk->LocateMaterial(name)
                                                           : engine3d::E3DHandle{};
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientVehicle::BuildWheels() {
    mWheels.clear();
    const ClientVehicleProperties* record =
        GetGameObject()->IsDestroyed() ? mDestroyedProperties : mVehicleProperties;
    if (record == nullptr) {
        return;
    }
    for (const auto& wheel : record->wheels) {
        if (wheel != nullptr) {
            mWheels.push_back(std::make_unique<ClientWheel>(wheel.get()));
        }
    }
}

void ClientVehicle::BindWheels() {
    for (const auto& wheel : mWheels) {
        const ClientWheelProperties& record = *wheel->properties;
        // The root bone carries the whole vehicle, never one wheel.
        const int32_t bone = BoneOf(record.boneName);
        wheel->boneIndex = bone > 0 ? bone : -1;
        const int32_t wake = FILE_LOCAL::IsPhysical(record) ? BoneOf(record.wakeBoneName) : -1;
        wheel->wakeBoneIndex = wake > 0 ? wake : -1;
    }
}

void ClientVehicle::GetCollisionZoneRegion(ZoneRegion& region) {
    region = ZoneRegion{};
    // The default box reaches a metre from the middle: a longer vehicle's
    // front and rear wheels would run off the ground it gathered, sink and
    // be thrown back up.
    const float reach = std::max(GetGameObject()->GetRadius(), region.high.x);
    region.low = Vector3d(-reach, -reach, -reach);
    region.high = Vector3d(reach, reach, reach);
    // A type that asks for it gathers the coarse form of the ground.
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    if (record != nullptr && record->TestVehicleFlag(VehicleProperties::kUsesCoarseCrep)) {
        region.mode = FILE_LOCAL::kCoarseZoneMode;
    }
    // A vehicle that floats gathers the water's surface as ground too.
    region.full = FloatsOnWater();
}

void ClientVehicle::BindWheelPhysics() {
    Physics_C* physics = GetPhysics();
    if (physics == nullptr) {
        return;
    }
    const StringRef model = GetPhysicsModelName();
    for (const auto& wheel : mWheels) {
        const ClientWheelProperties& record = *wheel->properties;
        if (!FILE_LOCAL::IsPhysical(record) || !contentname::IsGiven(record.constraint)) {
            continue;
        }
        wheel->jointPart = physics->FindPartByName(record.constraint);
        wheel->modelPart = physics->FindPartByName(record.model);
        wheel->steers = physics->IsSteeringWheel(model, record.constraint);
        wheel->drives = physics->IsDrivingWheel(model, record.constraint);
        wheel->brakes = physics->IsBrakingWheel(model, record.constraint);
    }
    if (mPhysicsBodyIndex < 0) {
        mPhysicsBodyIndex = 0;
    }
}

void ClientVehicle::OnPhysicsCreated() {
    ClientGameObject::OnPhysicsCreated();
    BuildWheels();
    BindWheels();
    BindWheelPhysics();
}

float ClientVehicle::GetSteeringLimit() const {
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    if (record == nullptr || !(record->maxForwardSpeed > 0.0f)) {
        // Without a top speed the wheels do not steer.
        return 0.0f;
    }
    float limit = record->maxWheelWhenStoppedRadians;
    if (!mBrake) {
        const float rest = 1.0f - std::fabs(mForwardSpeed) / record->maxForwardSpeed;
        limit = record->maxWheelAtFullSpeedRadians +
                rest * (record->maxWheelWhenStoppedRadians - record->maxWheelAtFullSpeedRadians);
    }
    if (GetGameObject()->IsHackedWith(FILE_LOCAL::kSlowingVirus)) {
        limit *= 0.5f;
    }
    return limit;
}

void ClientVehicle::UpdateSteering(float dt) {
    if (mWheels.empty()) {
        return;
    }
    const float limit = GetSteeringLimit();
    const float rateScale =
        mVehicleProperties != nullptr ? mVehicleProperties->inverseSecondsToMaxWheel : 0.0f;
    // Angle units are truncated, as everywhere in the frame's updates.
    const auto target = static_cast<int32_t>(limit * mSteerInput * FILE_LOCAL::kUnitsPerRadian);
    const auto rate = static_cast<int32_t>(limit * rateScale * dt * FILE_LOCAL::kUnitsPerRadian);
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
    mForwardSpeed = FILE_LOCAL::Dot(mVelocity, FILE_LOCAL::ForwardAxis(shared));
}

void ClientVehicle::UpdateWheels(float dt) {
    using namespace FILE_LOCAL;
    GameObject& shared = *GetGameObject();
    Physics_C* physics = GetPhysics();
    const bool active = physics != nullptr && physics->IsPrimaryBodyEnabled();
    const Vector3d forward = ForwardAxis(shared);
    if (active) {
        if (Dot(mVelocity, mVelocity) < kTinySpeedSquared) {
            mVelocity = Vector3d();
            shared.SetVelocity(Vector3d());
        }
        mForwardSpeed = Dot(mVelocity, forward);
    }
    mAutoDrive.UpdateAutoDrive(dt);
    const float speed = active ? mForwardSpeed : Dot(mVelocity, forward);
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
                    wheel->jointPart, static_cast<float>(wheel->steeringAngle) / kUnitsPerRadian);
            }
        }
        if (record.tread != 0) {
            ScrollTread(record, record.inverseRollMaterialLength * speed,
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

bool ClientVehicle::UsesLowResolutionForms() const {
    return mVehicleProperties != nullptr &&
           mVehicleProperties->TestVehicleFlag(ClientVehicleProperties::kUseLowResSwapPackage) &&
           UsesLowResolution();
}

void ClientVehicle::ScrollTread(const ClientWheelProperties& tread, float roll, float offset) {
    using namespace FILE_LOCAL;
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    if (engine == nullptr || mesh.IsNull()) {
        return;
    }
    const bool low = UsesLowResolutionForms();
    const E3DHandle rolls =
        low ? TreadMaterial(*engine, tread.rollMaterialNameLow, tread.rollMaterialLow)
            : TreadMaterial(*engine, tread.rollMaterialName, tread.rollMaterial);
    if (!rolls.IsNull()) {
        const float rolled = tread.rightTread ? roll - offset : roll + offset;
        (void)engine->SetSpeedRollUV(mesh, rolls, 0.0f, rolled * tread.direction);
    }
    const E3DHandle turns =
        low ? TreadMaterial(*engine, tread.rotateMaterialNameLow, tread.rotateMaterialLow)
            : TreadMaterial(*engine, tread.rotateMaterialName, tread.rotateMaterial);
    if (!turns.IsNull()) {
        (void)engine->SetSpeedRotateUV(mesh, turns, -roll);
    }
}

void ClientVehicle::ResetWheelScroll() {
    if (mVehicleEffects != nullptr) {
        mVehicleEffects->StopAllEffects();
    }
    for (const auto& wheel : mWheels) {
        if (wheel->properties->tread != 0) {
            ScrollTread(*wheel->properties, 0.0f, 0.0f);
        }
    }
}

bool ClientVehicle::RollsOnWheels() const {
    // Hover vehicles, aircraft and battle frames have drive steps of their
    // own classes.
    const GameObject& shared = *GetGameObject();
    return !shared.IsKindOf(ObjectClassId::HoverVehicle) &&
           !shared.IsKindOf(ObjectClassId::FlightVehicle) &&
           !shared.IsKindOf(ObjectClassId::FrameVehicle);
}

void ClientVehicle::PhysicsStep(float dt) {
    if (RollsOnWheels() && IsControlledLocally()) {
        DriveStep(dt, true);
    }
}

void ClientVehicle::PhysicsStepPassive(float dt) {
    // The physics steps drive a vehicle this client drives; the frame's
    // passive step serves the others, so no level is stepped twice.
    if (RollsOnWheels() && !IsControlledLocally()) {
        DriveStep(dt, false);
    }
}

void ClientVehicle::DriveStep(float dt, bool forced) {
    using namespace FILE_LOCAL;
    Physics_C* physics = GetPhysics();
    const Vehicle* vehicle = GetVehicle();
    const ClientVehicleProperties* record = mVehicleProperties;
    if (physics == nullptr || !physics->IsPrimaryBodyEnabled() || vehicle == nullptr ||
        record == nullptr) {
        return;
    }
    // An engine drowned by water gives no throttle.
    if (mStateBits.Test(kDisabledByWater)) {
        SetThrottle(0.0f);
    }
    mAutoDrive.UpdateAutoDrive(dt);
    GameObject& shared = *GetGameObject();
    if (mStateBits.Test(kCarrierReleased)) {
        // Dropped by its carrier, it comes down level: only its heading is
        // kept while it falls.
        const std::array<int32_t, 3> angles = shared.GetOrientation();
        const std::array<int32_t, 3> level{0, 0, angles[2]};
        physics->SetOrientation(level.data());
        (void)physics->SetConstraintOrientation(level.data());
        physics->ConstrainOrientation(1.0f, 1.0f, 1.0f);
    }
    const Vector3d forward = ForwardAxis(shared);
    Vector3d velocity;
    physics->GetVelocityVector(velocity);
    mVelocity = velocity;
    shared.SetVelocity(velocity);
    mForwardSpeed = Dot(velocity, forward);
    mSpeed = velocity.Length();

    const float top = record->maxForwardSpeed;
    const float reverse = record->maxReverseSpeed;
    mSpeedFraction += GetThrottleStep(dt, mSpeedFraction);
    const float incline = GetInclineFactor(dt, mSpeedFraction);
    const float desired =
        std::fabs(incline) * mSpeedFraction * (mSpeedFraction > 0.0f ? top : reverse);
    float drivePower = record->idleTorque;
    if (std::fabs(mSpeedFraction) > kThrottleEpsilon) {
        drivePower += std::fabs(record->throttleTorque);
    }
    const float steer = mSteerInput;
    float rest = 0.0f;
    float limit = 0.0f;
    if (std::fabs(steer) > kTinySteer && top > 0.0f) {
        rest = 1.0f - std::fabs(mForwardSpeed) / top;
        limit = record->maxWheelAtFullSpeedRadians +
                rest * (record->maxWheelWhenStoppedRadians - record->maxWheelAtFullSpeedRadians);
        if (record->secondsToMaxWheel > 0.0f) {
            mSteerHoldTime = std::min(mSteerHoldTime + dt, record->secondsToMaxWheel);
            limit *= mSteerHoldTime / record->secondsToMaxWheel;
        }
    }
    const bool fixed = vehicle->TestPropertyFlag(VehicleProperties::kFixed);
    const bool deployedAnt =
        mKind == kVehicleAnt && !record->deploys.empty() && vehicle->GetDeployState() != 0;
    for (const auto& wheel : mWheels) {
        if (wheel->jointPart == nullptr) {
            continue;
        }
        const ClientWheelProperties& wheelRecord = *wheel->properties;
        // The wheel's contact point: deep water slows (or stops) its drive.
        Vector3d contact;
        physics->GetPartPosition(wheel->modelPart != nullptr ? wheel->modelPart : wheel->jointPart,
                                 contact);
        contact.z -= wheelRecord.radius;
        bool wheelUnderWater = false;
        float wheelDepth = 0.0f;
        const float waterFactor = mWater.GetWaterSpeedFactor(contact, wheelUnderWater, wheelDepth);
        if (wheel->steers) {
            physics->SetModelSteeringAngle(wheel->jointPart,
                                           static_cast<float>(mSteeringAngle) / kUnitsPerRadian);
        }
        float speed = 0.0f;
        float power = 0.0f;
        if (wheel->brakes && (mBrake || deployedAnt)) {
            mSpeedFraction = 0.0f;
            power = record->brakeTorque + (wheel->drives ? drivePower : 0.0f);
        } else {
            // A wheel without a positive radius drives nothing.
            speed = wheelRecord.radius > 0.0f ? desired / wheelRecord.radius : 0.0f;
            power = wheel->drives ? drivePower : 0.0f;
            if (wheelRecord.tread != 0) {
                speed += (wheelRecord.rightTread ? limit : -limit) * steer;
                power += record->treadTurnTorque * rest;
            }
        }
        if (fixed) {
            speed = 0.0f;
            power = 0.0f;
        }
        if (wheelRecord.tread != 0) {
            ScrollTread(wheelRecord, wheelRecord.inverseRollMaterialLength * mForwardSpeed,
                        0.5f * rest * steer * wheelRecord.direction);
        }
        // The engine's power scales the drive (0: the wheels are not driven).
        physics->SetModelDesiredVelocityAndPower(
            wheel->jointPart, vehicle->GetDriveMultiplier() * waterFactor * speed, power);
    }
    if (forced && mStateBits.Test(kExtraGravityBit)) {
        physics->AddForce(Vector3d(0.0f, 0.0f,
                                   vehicle->GetVehicleProperties()->mass *
                                       record->additionalGravityForcePercentage * kGravity));
    }
}
