// The avatar's world pose: where the player's camera looks from and which
// way it aims.  On foot it is the eye with the view angles; seated it is the
// seat's eye with the view angles the seat lets through; while the soldier
// mounts, dismounts, rides as cargo or bails out the avatar settles the
// camera itself (the view shows it as a forced external view).
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/ObjectMath.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"

namespace {
namespace FILE_LOCAL {

// Settings flag: the view bobs while walking.
constexpr uint32_t kViewBobFlag = 1u << 30;
// The bail-out camera's distance behind the soldier.
constexpr float kBailCameraDistance = 6.0f;
constexpr float kEyeHeight = 1.6f;
// What the carried vehicle's camera keeps between itself and the zone.
constexpr float kCargoCameraClearance = 4.0f;
// How far the mount camera looks for a vehicle the soldier is getting into
// or out of.
constexpr float kMountableReach = 15.0f;

bool IsVehicle(const GameObject* object) {
    return object != nullptr && object->IsKindOf(ObjectClassId::Vehicle);
}

// The vehicle that carries this one as cargo; null when it is not carried.
GameObject* CarrierOf(const GameObject& vehicle) {
    GameObject* parent = vehicle.GetParent();
    return IsVehicle(parent) ? parent : nullptr;
}

std::array<int32_t, 3> FromCamera(const CameraAngles& angles) {
    return {angles.roll, angles.pitch, angles.yaw};
}

// The vehicle's pose moved by the orbit step and raised to eye height.
void OrbitPose(const GameObject& object, int32_t sector, float distance, Vector3d& position,
               std::array<int32_t, 3>& orientation) {
    position = object.GetPosition();
    const std::array<int32_t, 3>& angles = object.GetOrientation();
    CameraAngles camera{angles[0], angles[1], angles[2]};
    CameraManager::GetOrbitPoint(position, camera, sector, distance);
    position.z += kEyeHeight;
    orientation = FromCamera(camera);
}

}  // namespace FILE_LOCAL
}  // namespace

void AvatarSeat::AddViewAngles(int32_t mode, std::array<int32_t, 3>& orientation) const {
    const GameObject* container =
        mSoldier.HasContainer() ? mSoldier.GetContainerObject()->GetGameObject() : nullptr;
    if (mode != CameraManager::kFixed && mode != CameraManager::kOrbit &&
        mode != CameraManager::kOrbitGunner && mode != CameraManager::kFirstPerson &&
        container != nullptr) {
        return;
    }
    if (mode == CameraManager::kOrbit || mode == CameraManager::kOrbitGunner) {
        orientation[0] = 0;
        orientation[1] = 0;
    }
    std::array<int32_t, 3> view = mSoldier.GetAvatar()->GetViewOrientation();
    // A seat that aims by its bone alone lets no view angle through; one that
    // turns the head by the bone keeps the view's pitch only.
    const auto* vehicle =
        FILE_LOCAL::IsVehicle(container) ? static_cast<const Vehicle*>(container) : nullptr;
    if (vehicle != nullptr && FILE_LOCAL::CarrierOf(*vehicle) == nullptr) {
        const VehicleAvatarMountPoint* seat = vehicle->GetMountPointOfChild(mSoldier.mGameObject);
        const auto* record = seat != nullptr
                                 ? dynamic_cast<const ClientVehicleAvatarMountPointProperties*>(
                                       seat->GetProperties())
                                 : nullptr;
        const uint32_t type = record != nullptr ? record->viewPointType : 0;
        if (type == ClientVehicleAvatarMountPointProperties::kViewpointUseBoneRotOnly) {
            view = {0, 0, 0};
        } else if (type ==
                   ClientVehicleAvatarMountPointProperties::kViewpointUseBoneRotMinusHeadYaw) {
            view[2] = 0;
        }
    }
    for (size_t i = 0; i < 3; ++i) {
        orientation[i] += view[i];
    }
}

void AvatarSeat::LookAtHead(const Vector3d& from, std::array<int32_t, 3>& orientation) const {
    Vector3d head = mSoldier.mGameObject->GetPosition();
    head.z += FILE_LOCAL::kEyeHeight;
    engine3d::Engine3d* engine = mSoldier.Engine();
    const engine3d::E3DHandle body = mSoldier.GetMeshSequence(0);
    if (engine != nullptr && !body.IsNull()) {
        Vector3d bone;
        if (engine->GetBonePos(body, mSoldier.mHeadBone, bone)) {
            head = bone;
        }
    }
    const Vector3d d = head - from;
    const float horizontal = std::sqrt(d.x * d.x + d.y * d.y);
    // Positive pitch looks down, as the view's own pitch does.
    orientation = {0, MaskHeading(RadiansToAngleRounded(std::atan2(-d.z, horizontal))),
                   MaskHeading(RadiansToAngleRounded(std::atan2(d.y, d.x)))};
}

bool AvatarSeat::CargoCameraPose(const GameObject& vehicle, Vector3d& position,
                                 std::array<int32_t, 3>& orientation) const {
    const auto* aircraft = static_cast<const Vehicle*>(vehicle.GetParent());
    if (aircraft->GetCargoMountOfChild(&vehicle) == nullptr) {
        return false;
    }
    float distance = 0.0f;
    Vector3d zone;
    if (aircraft->FindNearestCargoMountZone(mSoldier.mGameObject->GetPosition(), false, distance,
                                            &zone, true) == nullptr) {
        return true;
    }
    const ClientGameObject* carrier = mSoldier.Of(aircraft);
    if (carrier == nullptr || carrier->GetEffectPackage(0).IsNull()) {
        position = mSoldier.mSmoothedPose;
        LookAtHead(position, orientation);
        return true;
    }
    // From beside the zone, looking from the zone toward the aircraft's
    // root as drawn (its model's root bone), at the carried vehicle's height
    // above the ground there.
    Vector3d o = aircraft->GetPosition();
    if (engine3d::Engine3d* engine = mSoldier.Engine()) {
        Vector3d root;
        if (engine->GetBonePos(carrier->GetMeshSequence(0), 0, root)) {
            o = root;
        }
    }
    Vector3d d(o.x - zone.x, o.y - zone.y, 0.0f);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    d = length > 0.0f ? d * (1.0f / length) : Vector3d(1.0f, 0.0f, 0.0f);
    const float radius = vehicle.GetRadius();
    const float reach = radius + FILE_LOCAL::kCargoCameraClearance;
    position = zone - d * reach;
    position.z = const_cast<ClientAvatar*>((&mSoldier))->GetGroundHeight(o, true) + radius;
    mSoldier.mSmoothedPose = position;
    orientation = {0, 0, MaskHeading(RadiansToAngleRounded(std::atan2(d.y, d.x)))};
    return true;
}

bool AvatarSeat::MountCameraPose(Vector3d& position, std::array<int32_t, 3>& orientation) const {
    const GameObject* container =
        mSoldier.HasContainer() ? mSoldier.GetContainerObject()->GetGameObject() : nullptr;
    // A vehicle of the seat, else the hover vehicle he rides, else the
    // nearest one he could mount.
    const ClientGameObject* ridden = GetRiddenVehicle();
    const GameObject* vehicle = FILE_LOCAL::IsVehicle(container) ? container
                                : ridden != nullptr              ? ridden->GetGameObject()
                                                                 : mSoldier.FindNearestMountable();
    if (vehicle != nullptr) {
        if (const GameObject* carrier = FILE_LOCAL::CarrierOf(*vehicle)) {
            vehicle = carrier;
        }
        const int32_t sector = std::clamp(objmath::Truncate(mSoldier.mMountSector), 0, 7);
        FILE_LOCAL::OrbitPose(*vehicle, sector, mSoldier.mMountRadius, position, orientation);
        if (mSoldier.mFullBodyAnimation == ClientAvatar::kSeatDismounting) {
            const_cast<ClientAvatar*>((&mSoldier))->mSeatNumber = -1;
        }
        return true;
    }
    if (!mSoldier.GetMeshSequence(0).IsNull()) {
        position = mSoldier.mSmoothedPose;
        LookAtHead(position, orientation);
    } else {
        position = mSoldier.mGameObject->GetPosition();
    }
    return true;
}

GameObject* ClientAvatar::FindNearestMountable() const {
    static constexpr ObjectClassId::Value kKinds[] = {
        ObjectClassId::Vehicle, ObjectClassId::FlightVehicle, ObjectClassId::HoverVehicle,
        ObjectClassId::FrameVehicle};
    GameObjectManager* objects = mGameObject->GetManager();
    if (objects == nullptr) {
        return nullptr;
    }
    const Vector3d& from =
        mFullBodyAnimation == kSeatDismounting ? mSeatExitPoint : mGameObject->GetPosition();
    GameObject* nearest = nullptr;
    float best = 0.0f;
    for (ObjectClassId::Value kind : kKinds) {
        GameObject* found = objects->FindNearestObject(from, static_cast<uint32_t>(kind),
                                                       FILE_LOCAL::kMountableReach);
        if (found == nullptr) {
            continue;
        }
        const Vector3d d = found->GetPosition() - from;
        const float squared = d.Dot(d);
        if (nearest == nullptr || squared < best) {
            nearest = found;
            best = squared;
        }
    }
    return nearest;
}

bool ClientAvatar::GetViewPose(Vector3d& position, std::array<int32_t, 3>& orientation) const {
    ++mPoseCount;
    // The base pose: the seat's eye in a container, else 1.6 above the feet.
    const ClientGameObject* container = GetContainerObject();
    if (container != nullptr) {
        container->GetChildEyePose(this, position, orientation);
    } else {
        position = mGameObject->GetPosition();
        position.z += FILE_LOCAL::kEyeHeight;
        orientation = mGameObject->GetOrientation();
    }
    const Avatar& avatar = *GetAvatar();
    if (const GameObject* guided = avatar.GetGuidedObject()) {
        position = guided->GetPosition();
        orientation = guided->GetOrientation();
        return true;
    }
    const GameObject* vehicle = container != nullptr ? container->GetGameObject() : nullptr;
    if (!FILE_LOCAL::IsVehicle(vehicle)) {
        vehicle = nullptr;
    }
    SessionFace* game = Session();
    if (const CameraManager* camera = game != nullptr ? game->GetCameraManager() : nullptr) {
        const auto* client = As<const ClientVehicle>(container);
        if (vehicle != nullptr && client != nullptr && client->IsOnVehicleCreationPad()) {
            return true;
        }
        mSeat.AddViewAngles(camera->GetMode(), orientation);
    }
    if (container == nullptr &&
        (ClientSettings::Get().optionFlags & FILE_LOCAL::kViewBobFlag) != 0) {
        position.z += std::cos(2.0f * mBobPhase) * 0.01f;
    }
    position.z += mVerticalOffset;
    if (vehicle != nullptr) {
        const GameObject* carrier = FILE_LOCAL::CarrierOf(*vehicle);
        if (carrier != nullptr && carrier->IsKindOf(ObjectClassId::FlightVehicle)) {
            return mSeat.CargoCameraPose(*vehicle, position, orientation);
        }
    }
    if (mFullBodyAnimation == kSeatEntering || mFullBodyAnimation == kSeatDismounting ||
        mFullBodyAnimation == kSeatBailing || mStateBits.Test(kBitCargoDismountWanted) ||
        mStateBits.Test(kBitCargoDismountSent) || mSeat.GetRiddenVehicle() != nullptr) {
        return mSeat.MountCameraPose(position, orientation);
    }
    if (mFullBodyAnimation == kBailIdle || mFullBodyAnimation == kBailIdle + 1) {
        FILE_LOCAL::OrbitPose(*mGameObject, 0, FILE_LOCAL::kBailCameraDistance, position,
                              orientation);
        return true;
    }
    return false;
}
