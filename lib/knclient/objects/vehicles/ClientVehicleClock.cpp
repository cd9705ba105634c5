// The vehicle's clock tick: the second pass of the object clock, after every
// object's frame update, turns the steering wheel's bone to the steering
// angle, the turret bones to their mounts' angles and the wheel bones the
// physics does not turn to their spin, and switches the engine's running
// effects (lights, exhaust) by what the vehicle does.  Also the vehicle as
// the engine sounds see it.
#include <cmath>
#include <cstdlib>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/ground/ClientWheel.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/sound/VehicleEngineSound.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {

// Client state bit 21: the vehicle makes no engine sound.
constexpr uint32_t kSoundHidden = 21;
// The exhaust fades in and out over this long; the lights switch at once.
constexpr float kExhaustFadeSeconds = 0.2f;
// Below this forward speed (m/s) a driven engine idles and shows its exhaust.
constexpr float kIdleSpeed = 0.2f;
// No earlier empire whose glow must fade.
constexpr int32_t kNoEmpire = 3;

// A wheel bone keeps the body's axes (x forward, y the axle, z up), so a
// wheel that rolled by the spin angle turned about y: the rotation's second
// angle.
std::array<int32_t, 3> WheelSpinRotation(int32_t spinAngle) {
    return {0, spinAngle, 0};
}

}  // namespace FILE_LOCAL
}  // namespace

Vector3d ClientVehicle::GetCenter() {
    Vector3d centre;
    GetCenter(centre);
    return centre;
}

bool ClientVehicle::IsEngineRunning() {
    if (mEngineSound == nullptr) {
        return false;
    }
    const Vehicle* vehicle = GetVehicle();
    return (vehicle != nullptr && vehicle->HasDriver()) ||
           (mEngineSound->GetFlags() & VehicleEngineSound::kSounding) != 0;
}

bool ClientVehicle::IsAudible() {
    const GameObject& shared = *GetGameObject();
    return shared.IsKindOf(ObjectClassId::Vehicle) && !shared.IsDestroyed() &&
           !TestFlag(FILE_LOCAL::kSoundHidden);
}

std::array<int32_t, 3> ClientVehicle::SteeringWheelRotation(int32_t steeringAngle, int32_t maxAngle,
                                                            const int32_t left[3],
                                                            const int32_t right[3]) {
    std::array<int32_t, 3> rotation{};
    // A type whose wheels never turn at a stand has no steering range to
    // measure against: the wheel stays straight.
    if (maxAngle == 0) {
        return rotation;
    }
    const float fraction =
        static_cast<float>(std::abs(steeringAngle)) / static_cast<float>(std::abs(maxAngle));
    const int32_t* full = steeringAngle < 1 ? left : right;
    for (size_t axis = 0; axis < 3; ++axis) {
        // Truncated, as every angle of the per-frame updates.
        rotation[axis] = static_cast<int32_t>(fraction * static_cast<float>(full[axis]));
    }
    return rotation;
}

std::array<int32_t, 3> ClientVehicle::GetSteeringWheelTurn() const {
    const Vehicle* vehicle = GetVehicle();
    if (mVehicleProperties == nullptr || vehicle == nullptr ||
        vehicle->GetVehicleProperties() == nullptr) {
        return {};
    }
    return SteeringWheelRotation(
        mSteeringAngle, vehicle->GetVehicleProperties()->maxWheelWhenStoppedAngle,
        mVehicleProperties->maxSteeringWheelLeft, mVehicleProperties->maxSteeringWheelRight);
}

void ClientVehicle::OnClockTick() {
    const GameObject& shared = *GetGameObject();
    if (shared.IsDestroyed()) {
        // A wreck in a building still shows its turret where it stopped.
        const GameObject* container = shared.GetParent();
        if (container != nullptr && container->IsKindOf(ObjectClassId::Building)) {
            ApplyTurretBones();
        }
        return;
    }
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    if (engine == nullptr || mesh.IsNull()) {
        // No bone to turn, but the engine's effects still follow the drive.
        UpdateEngineEffects();
        ApplyBoneOverrides();
        return;
    }
    if (mSteeringWheelBone > 0 && mVehicleProperties != nullptr) {
        const std::array<int32_t, 3> rotation = GetSteeringWheelTurn();
        if (mBoneRotationAccumulator != nullptr) {
            mBoneRotationAccumulator->AddRotation(mSteeringWheelBone, rotation);
        } else {
            (void)engine->SetRot(mesh, mSteeringWheelBone, rotation.data(),
                                 mVehicleProperties->steeringWheelUsesPreMult ? 1 : 0);
        }
    }
    ApplyTurretBones();
    // A simulation this client runs turns the wheel bones itself; otherwise
    // (a driver elsewhere, no physics) each wheel shows the spin its travel
    // gave it.
    Physics_C* physics = GetPhysics();
    if (physics == nullptr || !physics->IsPrimaryBodyEnabled() || !IsControlledLocally()) {
        for (const auto& wheel : mWheels) {
            if (wheel->boneIndex > 0) {
                const std::array<int32_t, 3> rotation =
                    FILE_LOCAL::WheelSpinRotation(wheel->spinAngle);
                if (mBoneRotationAccumulator != nullptr) {
                    mBoneRotationAccumulator->AddRotation(wheel->boneIndex, rotation);
                } else {
                    (void)engine->SetRot(mesh, wheel->boneIndex, rotation.data(), 0);
                }
            }
        }
    }
    UpdateEngineEffects();
    ApplyBoneOverrides();
}

bool ClientVehicle::IsShownTransparent() const {
    const float alpha = GetAlphaScale2() * GetOpacity() * GetAlphaScale() * float(GetAlpha());
    return std::lround(alpha) == 0;
}

void ClientVehicle::UpdateEngineEffects() {
    using FILE_LOCAL::kExhaustFadeSeconds;
    VehicleEffectSet* effects = mVehicleEffects.get();
    const Vehicle* vehicle = GetVehicle();
    if (effects == nullptr || vehicle == nullptr) {
        return;
    }
    // An engine without power, drowned, or a vehicle nobody can see shows
    // no exhaust and no cloak shimmer.
    if (!vehicle->IsPowered() || mStateBits.Test(kDisabledByWater) || IsShownTransparent()) {
        (void)effects->StopEffect(VehicleEffectSet::kExhaust, VehicleEffectSet::kStopFadeSeconds);
        (void)effects->StopEffect(VehicleEffectSet::kCloak, VehicleEffectSet::kStopFadeSeconds);
        // A router's glow goes out with its power.
        if (mKind == kVehicleRouter && mStateBits.Test(kRouterActive)) {
            SetRouterActiveEffect(false, FILE_LOCAL::kNoEmpire);
        }
        return;
    }
    const int32_t deploy = vehicle->GetDeployState();
    if (deploy == 2 || deploy == 3) {
        (void)effects->StopEffect(VehicleEffectSet::kTail, 0.0f);
        return;
    }
    // Powered again in its deployed pose, a router glows once more.
    if (mKind == kVehicleRouter && mStateBits.Test(kDeployedPose) &&
        !mStateBits.Test(kRouterActive)) {
        SetRouterActiveEffect(true, FILE_LOCAL::kNoEmpire);
    }
    // The tail lights are the brake lights.
    effects->SwitchEffect(VehicleEffectSet::kTail, IsBraking(), 0.0f);
    if (!mStateBits.Test(kEngineEffects)) {
        (void)effects->StopEffect(VehicleEffectSet::kHeadlight, 0.0f);
        (void)effects->StopEffect(VehicleEffectSet::kExhaust, kExhaustFadeSeconds);
        return;
    }
    // A driver aboard: the headlights burn until the vehicle is badly hurt,
    // and the exhaust shows while the engine idles.
    const VehicleProperties* limits = vehicle->GetVehicleProperties();
    if (limits == nullptr || vehicle->GetHealth() > limits->criticalHealthValue2) {
        effects->StartEffect(VehicleEffectSet::kHeadlight, 0.0f);
    }
    effects->SwitchEffect(VehicleEffectSet::kExhaust, mForwardSpeed < FILE_LOCAL::kIdleSpeed,
                          kExhaustFadeSeconds);
}
