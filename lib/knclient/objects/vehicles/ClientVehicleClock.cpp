// The vehicle's clock tick: the second pass of the object clock, after every
// object's frame update, turns the steering wheel's bone to the steering
// angle, the turret bones to their mounts' angles and the wheel bones the
// physics does not turn to their spin.  Also the vehicle as the engine
// sounds see it.
#include <cmath>
#include <cstdlib>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/ClientWheel.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/sound/VehicleEngineSound.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {
namespace FILE_LOCAL {

// Client state bit 21: the vehicle makes no engine sound.
constexpr uint32_t kSoundHidden = 21;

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
        rotation[axis] =
            static_cast<int32_t>(std::lround(fraction * static_cast<float>(full[axis])));
    }
    return rotation;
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
        return;
    }
    const Vehicle* vehicle = GetVehicle();
    if (mSteeringWheelBone > 0 && mVehicleProperties != nullptr && vehicle != nullptr &&
        vehicle->GetVehicleProperties() != nullptr) {
        const std::array<int32_t, 3> rotation = SteeringWheelRotation(
            mSteeringAngle, vehicle->GetVehicleProperties()->maxWheelWhenStoppedAngle,
            mVehicleProperties->maxSteeringWheelLeft, mVehicleProperties->maxSteeringWheelRight);
        (void)engine->SetRot(mesh, mSteeringWheelBone, rotation.data(),
                             mVehicleProperties->steeringWheelUsesPreMult ? 1 : 0);
    }
    ApplyTurretBones();
    // A simulation this client runs turns the wheel bones itself; otherwise
    // (a driver elsewhere, no physics) each wheel shows the spin its travel
    // gave it.
    Physics_C* physics = GetPhysics();
    if (physics != nullptr && physics->IsPrimaryBodyEnabled() && IsControlledLocally()) {
        return;
    }
    for (const auto& wheel : mWheels) {
        if (wheel->boneIndex > 0) {
            const std::array<int32_t, 3> rotation = FILE_LOCAL::WheelSpinRotation(wheel->spinAngle);
            (void)engine->SetRot(mesh, wheel->boneIndex, rotation.data(), 0);
        }
    }
}
