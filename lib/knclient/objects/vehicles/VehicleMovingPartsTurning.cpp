// The turning parts of a vehicle: the portable turret's energy gun, which
// swings down out of the way while a soldier climbs in or out, holds there
// while the seat animation plays on and swings back up when it is over; the
// type's parts that spin while deployed; and the physics part names of the
// parts that move on the vehicle itself.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/objects/ObjectMath.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleMovingParts.h"
#include "knclient/objects/vehicles/effects/VehicleBoneOverrides.h"
#include "knclient/objects/vehicles/effects/VehicleDeployPart.h"
#include "knclient/properties/ClientVehicleProperties.h"

namespace {
namespace FILE_LOCAL {

// A full turn a second; the gun goes down a quarter turn.
constexpr float kPitchRate = 16384.0f;
constexpr int32_t kLowered = -4096;
// How long it stays down once there.
constexpr float kHoldSeconds = 2.5f;

bool IsNamed(StringRef name) {
    return !name.IsNull() && !name.IsEmpty();
}

}  // namespace FILE_LOCAL
}  // namespace

void VehicleMovingParts::UpdateEnergyGunBone(float dt) {
    using namespace FILE_LOCAL;
    const bool animating = mVehicle.GetStateBits().Test(ClientVehicle::kSeatAnimationRunning);
    const bool lowered = mVehicle.GetStateBits().Test(ClientVehicle::kEnergyGunLowered);
    if (!animating && !lowered) {
        return;
    }
    const auto step = static_cast<int32_t>(std::lround(std::max(dt, 0.0f) * kPitchRate));
    int32_t pitch = mEnergyGunPitch;
    if (lowered && !animating) {
        pitch = std::min(pitch + step, 0);
        if (pitch == 0) {
            mVehicle.GetStateBits().Clear(ClientVehicle::kEnergyGunLowered);
        }
    } else {
        pitch = std::max(pitch - step, kLowered);
        // Arrived: the hold starts once (the animation's end clears the
        // running bit, timed event 22).
        if (pitch == kLowered && !lowered) {
            mVehicle.GetStateBits().Set(ClientVehicle::kEnergyGunLowered);
            mVehicle.StartTimedEvent(ClientVehicle::kEventSeatAnimation, kHoldSeconds);
        }
    }
    mEnergyGunPitch = static_cast<int16_t>(pitch);
    // The state runs on without the bone, or the turret would stay in its
    // seat animation for good.
    static const StringRef kBone = InternName("hp_energy_gun");
    const int32_t bone = mVehicle.BoneOf(kBone);
    engine3d::Engine3d* engine = mVehicle.Engine();
    if (engine != nullptr && bone > 0) {
        const int32_t angles[3] = {pitch, 0, 0};
        (void)engine->SetRot(mVehicle.GetMeshSequence(0), bone, angles, 0);
    }
}

void VehicleMovingParts::AddMovingPartName(StringRef name) {
    if (FILE_LOCAL::IsNamed(name) && !HasMovingPartName(name)) {
        mDeployPartNames.push_back(name);
    }
}

bool VehicleMovingParts::HasMovingPartName(StringRef name) const {
    for (const StringRef known : mDeployPartNames) {
        if (known == name) {
            return true;
        }
    }
    return false;
}

void VehicleMovingParts::CollectMovingPartNames() {
    for (const auto& part : mDeployRecords) {
        if (part->onChildMesh) {
            continue;
        }
        if (part->rotationBone != -1) {
            AddMovingPartName(part->rotationBody);
        }
        if (part->translationBone != -1) {
            AddMovingPartName(part->translationBody);
        }
    }
}

void VehicleMovingParts::UpdateRotatingBones(float dt) {
    // Parts at rest turn home a quarter of a turn a second.
    constexpr float kHomeRate = 1365.0f;
    const ClientVehicleProperties* properties = mVehicle.GetVehicleProperties();
    if (properties == nullptr || mRotatingBones.empty() ||
        !properties->TestVehicleFlag(ClientVehicleProperties::kExpansionHasRotatingDoohickey)) {
        return;
    }
    const bool deployed = mVehicle.GetStateBits().Test(ClientVehicle::kDeployedPose);
    for (size_t axis = 0; axis < 3; ++axis) {
        int32_t& angle = mRotatingAngles[axis];
        if (deployed) {
            angle = MaskHeading(
                angle + static_cast<int32_t>(
                            dt * static_cast<float>(properties->doohickeyRotationSpeed[axis])));
        } else {
            angle = VehicleTurretAim::StepAngle(
                angle, MaskHeading(properties->doohickeyDefaultOrient[axis]),
                static_cast<int32_t>(dt * kHomeRate));
        }
    }
    engine3d::Engine3d* engine = mVehicle.Engine();
    const E3DHandle second = mVehicle.GetMeshSequence(1);
    VehicleBoneOverrides* sums = mVehicle.GetBoneRotationAccumulator();
    for (const int32_t bone : mRotatingBones) {
        if (sums != nullptr) {
            sums->AddRotation(bone, mRotatingAngles);
        }
        if (engine != nullptr && !second.IsNull()) {
            (void)engine->SetRot(second, bone, mRotatingAngles.data(), 0);
        }
    }
}
