// Where an occupant of the vehicle sees from, worked out once a frame: on a
// creation pad the pad's camera looks at the vehicle, carried as cargo the
// carrier's chase camera, and in a seat the seat's view bone with its view
// point (the chase or free camera for passengers and the bomb view, the
// gun's own bones for an independent turret).
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/ObjectMath.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/properties/ClientVehicleWeaponMountPointProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/pads/VehicleCreationPad.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPointProperties.h"

namespace {
namespace FILE_LOCAL {

using Angles = std::array<int32_t, 3>;
using engine3d::E3DHandle;

// A seat of "viewpoint_use_bone_xy_but_root_z" sees from this high above
// the root bone.
constexpr float kRootEyeHeight = 5.0f;

Vector3d Offset(const float values[3]) {
    return Vector3d(values[0], values[1], values[2]);
}

Vector3d Rotated(const Vector3d& offset, const Angles& angles) {
    Matrix m;
    m.SetRotation(angles.data());
    return m.RotateVector(offset);
}

// A bone's world pose in a mesh (a negative index counts as the root), or
// the fallback object's pose without the mesh.
void BonePose(engine3d::Engine3d* engine, E3DHandle mesh, int32_t bone, const GameObject& fallback,
              Vector3d& at, Angles& angles) {
    at = fallback.GetPosition();
    angles = fallback.GetOrientation();
    if (engine == nullptr || mesh.IsNull()) {
        return;
    }
    const int32_t index = std::max(bone, 0);
    Vector3d position;
    int32_t rotation[3] = {0, 0, 0};
    if (engine->GetBonePos(mesh, index, position) && engine->GetBoneRot(mesh, index, rotation)) {
        at = position;
        angles = {rotation[0], rotation[1], rotation[2]};
    }
}

// The turn a turret gave the first bone of a list in the gun's mesh.
bool TurnOfBone(engine3d::Engine3d* engine, E3DHandle mesh, const std::vector<int32_t>& bones,
                Angles& turn) {
    if (engine == nullptr || mesh.IsNull() || bones.empty() || bones[0] < 0) {
        return false;
    }
    int32_t rotation[3] = {0, 0, 0};
    if (!engine->GetBoneLocalRot(mesh, bones[0], rotation)) {
        return false;
    }
    turn = {rotation[0], rotation[1], rotation[2]};
    return true;
}

bool FirstIsWeaponBone(const std::vector<uint32_t>& owners) {
    return !owners.empty() && owners[0] == ClientVehicleWeaponMountPointProperties::kWeaponBone;
}

// The creation pad's camera stands at its view point, turned by its view
// yaw, and looks down at the vehicle's root.
void PadEyePose(engine3d::Engine3d* engine, E3DHandle mesh, const GameObject& vehicle,
                const VehicleCreationPad& pad, Vector3d& position, Angles& orientation) {
    Angles turned = pad.GetOrientation();
    turned[2] += pad.GetViewpointRotation();
    position = pad.GetPosition() + Rotated(pad.GetViewpointPosition(), turned);
    Vector3d root;
    Angles unused{};
    BonePose(engine, mesh, 0, vehicle, root, unused);
    const float dx = root.x - position.x;
    const float dy = root.y - position.y;
    const float horizontal = std::sqrt(dx * dx + dy * dy);
    const int32_t pitch = MaskHeading(
        objmath::Truncate(std::atan2(position.z - root.z, horizontal) * kAngleUnitsPerRadian));
    orientation = {0, pitch, turned[2]};
}

// Carried as cargo: the carrier's chase camera, from the bone of its mesh
// that the carried vehicle found for its own chase camera.
void CarrierEyePose(engine3d::Engine3d* engine, int32_t chaseBone, const GameObject& carrier,
                    Vector3d& position, Angles& orientation) {
    const ClientGameObject* client = ClientGameObject::Of(&carrier);
    Angles base{};
    BonePose(engine, client != nullptr ? client->GetMeshSequence(0) : E3DHandle(), chaseBone,
             carrier, position, base);
    const auto* vehicle = As<const ClientVehicle>(client);
    if (vehicle != nullptr && vehicle->GetVehicleProperties() != nullptr) {
        position =
            position + Rotated(Offset(vehicle->GetVehicleProperties()->chaseCameraViewpoint), base);
    }
    orientation = carrier.GetOrientation();
}

// The seat's view from an independent turret: the view turn of the seat
// (`turn`) on the base pose, which takes the turn the gun's own yaw and
// pitch bones were given; the gunner's look about is taken back out.  A
// seat that sees "directly" sees from the gun's view bone.  False for a
// seat whose first gun is no independent turret.
struct SeatView {
    uint32_t type;
    Vector3d base;
    Angles baseAngles;
    Vector3d offset;
    const int32_t* turn;
};
bool TurretEyePose(engine3d::Engine3d* engine, const GameObject& occupant,
                   const VehicleAvatarMountPoint& seat, SeatView view, Vector3d& position,
                   Angles& orientation) {
    const VehicleWeaponMountPoint* mount = seat.GetFirstWeaponMountPoint();
    const VehicleWeaponMountPointProperties* props =
        mount != nullptr ? mount->GetProperties() : nullptr;
    if (props == nullptr ||
        !props->TestMountFlag(VehicleWeaponMountPointProperties::kIsIndependentTurret)) {
        return false;
    }
    Angles look{};
    if (const auto* avatar = As<const Avatar>(&occupant)) {
        look = avatar->GetViewOrientation();
    }
    const int32_t* turn = view.turn;
    orientation = {turn[0], turn[1], turn[2]};
    const ClientGameObject* gun = ClientGameObject::Of(mount->GetWeapon());
    const E3DHandle gunMesh = gun != nullptr ? gun->GetMeshSequence(0) : E3DHandle();
    const auto* record = dynamic_cast<const ClientVehicleWeaponMountPointProperties*>(props);
    const ClientVehicleWeaponMountPoint* bones = ClientVehicleWeaponMountPoint::Of(mount);
    auto fromGun = [&]() {
        if (view.type != ClientVehicleAvatarMountPointProperties::kViewpointUseBoneInfoDirectly) {
            return false;
        }
        const StringRef name = seat.GetProperties()->viewPointBone;
        const int32_t bone =
            engine->HasBone(gunMesh, name) ? engine->GetBoneIndex(gunMesh, name) : 0;
        BonePose(engine, gunMesh, bone, *mount->GetWeapon(), position, orientation);
        orientation[1] -= look[1];
        orientation[2] -= look[2];
        return true;
    };
    Angles gunTurn{};
    if (record != nullptr && bones != nullptr && FirstIsWeaponBone(record->yawBoneTypes) &&
        TurnOfBone(engine, gunMesh, bones->yawBones, gunTurn)) {
        view.baseAngles[2] += gunTurn[2];
        if (fromGun()) {
            return true;
        }
    }
    if (record != nullptr && bones != nullptr && FirstIsWeaponBone(record->pitchBoneTypes) &&
        TurnOfBone(engine, gunMesh, bones->pitchBones, gunTurn)) {
        view.baseAngles[1] += gunTurn[1];
        if (fromGun()) {
            return true;
        }
    }
    const Angles& b = view.baseAngles;
    position = view.base + Rotated(view.offset, {b[0], b[1] + turn[1], b[2] + turn[2]});
    orientation = {turn[0] + b[0], turn[1] + b[1] - look[1], turn[2] + b[2] - look[2]};
    return true;
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientVehicle::GetOccupantEyePose(const ClientGameObject* occupant, Vector3d& position,
                                       std::array<int32_t, 3>& orientation) {
    using namespace FILE_LOCAL;
    if (mStateBits.Test(kEyePoseCached)) {
        position = mEyePosition;
        orientation = mEyeOrientation;
        return;
    }
    const GameObject& shared = *GetGameObject();
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    bool seated = true;
    if (const GameObject* container = shared.GetParent()) {
        if (const auto* pad = As<const VehicleCreationPad>(container)) {
            PadEyePose(engine, mesh, shared, *pad, position, orientation);
            seated = false;
        } else if (container->IsKindOf(ObjectClassId::Vehicle)) {
            CarrierEyePose(engine, mChaseCameraBone, *container, position, orientation);
            seated = false;
        } else if (!container->IsKindOf(ObjectClassId::MapObject)) {
            // Neither a pad nor a carrier: the vehicle's own pose, rather than
            // whatever the caller's outputs held.
            position = shared.GetPosition();
            orientation = shared.GetOrientation();
            seated = false;
        }
    }
    const Vehicle* vehicle = GetVehicle();
    const VehicleAvatarMountPoint* seat =
        seated && vehicle != nullptr && occupant != nullptr
            ? vehicle->GetMountPointOfChild(occupant->GetGameObject())
            : nullptr;
    if (seated && (seat == nullptr || seat->GetProperties() == nullptr)) {
        position = shared.GetPosition();
        orientation = shared.GetOrientation();
        seated = false;
    }
    SessionFace* game = Session();
    const CameraManager* camera = game != nullptr ? game->GetCameraManager() : nullptr;
    if (seated) {
        const VehicleAvatarMountPointProperties& props = *seat->GetProperties();
        const bool driver = props.TestSeatFlag(VehicleAvatarMountPointProperties::kIsDriver);
        const bool gunner = props.TestSeatFlag(VehicleAvatarMountPointProperties::kIsGunner);
        const ClientVehicleProperties* record = mVehicleProperties;
        Vector3d base;
        Angles baseAngles{};
        const bool bomb = mVehicleFlags.Test(kBombCamera);
        if (bomb || (!driver && !gunner)) {
            BonePose(engine, mesh, bomb ? mFreeCameraBone : mChaseCameraBone, shared, base,
                     baseAngles);
            Vector3d offset;
            if (record != nullptr) {
                offset = Offset(bomb ? record->freeCameraViewpoint : record->chaseCameraViewpoint);
            }
            position = base + Rotated(offset, baseAngles);
            orientation = baseAngles;
            // The bomb view looks about as the camera holding it turns.
            if (bomb && camera != nullptr && camera->GetMode() == CameraManager::kFixed) {
                const CameraAngles& look = camera->GetFixedAngles();
                orientation[0] += look.roll;
                orientation[1] += look.pitch;
                orientation[2] += look.yaw;
            }
        } else {
            const ClientVehicleAvatarMountPointProperties* client = SeatRecord(seat);
            // The seat's bound view bone (bone 0 while none is bound); the
            // alternate view has its own bone and offsets.
            const ClientVehicleAvatarMountPoint* place = ClientVehicleAvatarMountPoint::Of(seat);
            const bool alternate =
                place != nullptr && place->alternateView && place->alternateViewBone != -1;
            const int32_t viewBone = place == nullptr ? 0
                                     : alternate      ? place->alternateViewBone
                                                      : place->viewBone;
            BonePose(engine, mesh, viewBone, shared, base, baseAngles);
            base.z += GetEyeHeightOffset();
            const Vector3d offset = Offset(alternate ? props.alternateViewPoint : props.viewPoint);
            const int32_t* turn =
                alternate ? props.alternateViewPointOrientation : props.viewPointOrientation;
            const uint32_t type = client != nullptr ? client->viewPointType : 0;
            if (!TurretEyePose(engine, *occupant->GetGameObject(), *seat,
                               {type, base, baseAngles, offset, turn}, position, orientation)) {
                position = base + Rotated(offset, baseAngles);
                switch (type) {
                    case ClientVehicleAvatarMountPointProperties::kViewpointUseBoneRotOnly:
                    case ClientVehicleAvatarMountPointProperties::kViewpointUseBoneRotMinusHeadYaw:
                        orientation = baseAngles;
                        break;
                    case ClientVehicleAvatarMountPointProperties::kViewpointUseBoneXyButRootZ: {
                        Vector3d root;
                        Angles unused{};
                        BonePose(engine, mesh, 0, shared, root, unused);
                        position.z = root.z + kRootEyeHeight;
                        orientation = {0, 0, baseAngles[2]};
                        break;
                    }
                    default: {
                        const Angles& own = shared.GetOrientation();
                        for (size_t i = 0; i < 3; ++i) {
                            orientation[i] = MaskHeading(own[i] + turn[i]);
                        }
                        break;
                    }
                }
            }
        }
    }
    // A jolt sways the eye of a first-person view.
    Vector3d shake;
    if (camera != nullptr && !IsCameraThirdPerson() && mImpacts.GetCameraShakeOffset(shake)) {
        position = position + shake;
    }
    mEyePosition = position;
    mEyeOrientation = orientation;
    mStateBits.Set(kEyePoseCached);
}
