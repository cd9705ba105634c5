// How the vehicle stands: its tilt from the vertical, the ground normals the
// physics hands its corner wheels (a light tank's wheel bones lean onto
// them), and whether the vehicle floats.
#include <algorithm>
#include <cmath>

#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/ground/ClientWheel.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"

// Answers questions about how the vehicle stands and leans a tank's wheel bones onto the ground.
// The tilt is the arc cosine of the z part of the vehicle's own up axis, limited to -1 to 1 first
// because rounding past 1 would give NaN; upright reads 0 and upside down a half turn.
// SetWheelContactNormal stores the normals that TiltWheelBones later turns into bone angles.
// ResetWheelBones undoes both, and kWheelBonesAtRest keeps it from repeating the work until the
// next tilt.
bool ClientVehicle::IsTiltedAtLeast(const std::array<int32_t, 3>& orientation, int32_t angle) {
    Matrix turn;
    turn.SetRotation(orientation.data());
    const float up = std::clamp(turn.GetRow(2).z, -1.0f, 1.0f);
    return static_cast<int32_t>(std::acos(up) * kAngleUnitsPerRadian) >= angle;
}

bool ClientVehicle::IsVehicleTiltedAtLeast(int32_t angle) const {
    return IsTiltedAtLeast(GetGameObject()->GetOrientation(), angle);
}

void ClientVehicle::SetWheelContactNormal(bool right, bool rear, const Vector3d& normal) {
    // Right adds 1 and rear adds 2, so rear right is 3. The first wheel with that code takes the
    // normal; without one the call does nothing.
    const int32_t corner = (right ? 1 : 0) + (rear ? 2 : 0);
    for (const auto& wheel : mWheels) {
        if (wheel->positionCode == corner) {
            wheel->contactNormal = normal;
            return;
        }
    }
}

void ClientVehicle::TiltWheelBones() {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    // Cleared before the early return, so a later ResetWheelBones still restores the normals even
    // if no bone was turned.
    mVehicleFlags.Clear(kWheelBonesAtRest);
    if (engine == nullptr || mesh.IsNull()) {
        return;
    }
    Matrix turn;
    turn.SetRotation(GetGameObject()->GetOrientation().data());
    const Vector3d xAxis = turn.GetRow(0);
    for (const auto& wheel : mWheels) {
        if (wheel->positionCode > ClientWheel::kRearRight || wheel->boneIndex < 0) {
            continue;
        }
        const int32_t tilt[3] = {0, ClientWheel::TiltFor(xAxis, wheel->contactNormal), 0};
        (void)engine->SetRot(mesh, wheel->boneIndex, tilt, 0);
    }
}

void ClientVehicle::ResetWheelBones() {
    if (mVehicleFlags.Test(kWheelBonesAtRest)) {
        return;
    }
    mVehicleFlags.Set(kWheelBonesAtRest);
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    for (const auto& wheel : mWheels) {
        if (wheel->positionCode > ClientWheel::kRearRight) {
            continue;
        }
        // The normal goes back to straight up even without an engine, mesh or bone, so an old
        // slope cannot return with the next tilt.
        wheel->contactNormal = Vector3d(0.0f, 0.0f, 1.0f);
        if (engine != nullptr && !mesh.IsNull() && wheel->boneIndex >= 0) {
            const int32_t level[3] = {0, 0, 0};
            (void)engine->SetRot(mesh, wheel->boneIndex, level, 0);
        }
    }
}

bool ClientVehicle::FloatsOnWater() const {
    const Vehicle* vehicle = GetVehicle();
    const GameObject& shared = *GetGameObject();
    // Aircraft and battle frames never float.
    if (vehicle == nullptr || mVehicleProperties == nullptr ||
        shared.IsKindOf(ObjectClassId::FlightVehicle) ||
        shared.IsKindOf(ObjectClassId::FrameVehicle)) {
        return false;
    }
    constexpr int32_t kCriticalDamage = 4;
    // The conditions must hold together: losing power, being disabled by water or reaching the
    // critical damage state ends floating.
    return mVehicleProperties->TestVehicleFlag(ClientVehicleProperties::kWantsWater) &&
           !shared.IsDestroyed() && vehicle->IsPowered() && !mStateBits.Test(kDisabledByWater) &&
           mDamageState != kCriticalDamage;
}
