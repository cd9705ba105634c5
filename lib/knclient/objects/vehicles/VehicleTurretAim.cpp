// The guns' aid to those who sit at them: the angle steps the turrets
// take, the ballistic gun's landing point, the gunner's aiming pose, the
// guns' cooling, the occupant who waits for his turret to come home, and
// the seat guns that keep their own turning bone while they fire.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleTurretAim.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/properties/ClientVehicleWeaponMountPointProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knobjects/shared/weapons/WeaponProperties.h"

namespace {
namespace FILE_LOCAL {

// Half of a full turn of 16384 units; heading differences and wrapped angles in this code are
// counted in these units.
constexpr int32_t kHalfTurn = 8192;
// A turret within this many units of home, or a raising mount within this
// height of its lowest, lets a waiting occupant leave.
constexpr int32_t kAlignedTolerance = 91;
constexpr float kLoweredTolerance = 0.01f;
// The ballistic aid's arcs: Earth's pull, one-second pieces.
constexpr float kBallisticGravity = -9.81f;
constexpr float kBallisticStep = 1.0f;

}  // namespace FILE_LOCAL
}  // namespace

// Swaps the arguments for the global function of the same name, so the result is what must be
// added to "from" to reach "to". Without the leading colons the method would call itself.
int32_t VehicleTurretAim::AngleDifference(int32_t from, int32_t to) {
    return ::AngleDifference(to, from);
}

// Expects an angle already within one turn and folds its upper half to negative values: 9000
// becomes -7384, while 8192 itself stays positive.
int32_t VehicleTurretAim::WrapRelative(int32_t angle) {
    return angle > FILE_LOCAL::kHalfTurn ? angle - kAngleUnitsPerTurn : angle;
}

// Moves toward the target by at most one step and lands on it exactly when it is nearer. With a
// step of 150, 100 goes to 250 on the way to 500, and to 200 when the target is 200. The step must
// not be negative, because std::clamp needs its lower bound not above the upper one.
int32_t VehicleTurretAim::StepAngle(int32_t angle, int32_t target, int32_t step) {
    const int32_t d = std::clamp(AngleDifference(angle, target), -step, step);
    return MaskHeading(angle + d);
}

void VehicleTurretAim::UpdateWeaponHeat(float dt, ClientWeapon& weapon) {
    auto* shared = As<Weapon>(weapon.GetGameObject());
    const WeaponProperties* p = shared != nullptr ? shared->GetWeaponProperties() : nullptr;
    if (p == nullptr) {
        return;
    }
    // The time step is in seconds and the cooldown time in milliseconds per unit of heat: 0.05 s
    // at 500 ms takes off 0.1. A cooldown time of zero or less means no cooling, and it also
    // avoids the division.
    const float cooling = p->heatCooldownTime > 0.0f ? dt * 1000.0f / p->heatCooldownTime : 0.0f;
    const Vehicle* vehicle = mVehicle.GetVehicle();
    // The floor depends on whether the vehicle is powered, and heat below it is raised to it. When
    // the powered state changes, the heat can therefore jump up at the next update.
    const float floor = vehicle != nullptr && vehicle->IsPowered() ? p->heatPoweredMin : p->heatMin;
    float heat = std::max(shared->GetHeat() - cooling, floor);
    // The upper limit is applied last and so wins if the floor should lie above it.
    heat = std::min(heat, p->heatMax);
    shared->SetHeat(heat);
}

// Keeps the vehicle's deletion observer in step with the stored pointer: the old avatar's is
// removed before the pointer changes, the new one's is added after. The avatar is held by plain
// pointer, so the vehicle has to hear when it is deleted. Passing null ends the wait.
void VehicleTurretAim::SetAligningOccupant(ClientAvatar* avatar) {
    // Returning early for the same avatar keeps it from being registered twice.
    if (avatar == mAligningOccupant) {
        return;
    }
    GameObjectManager* objects = mVehicle.GetGameObject()->GetManager();
    if (mAligningOccupant != nullptr && objects != nullptr) {
        objects->RemoveObjectObserver(&mVehicle, mAligningOccupant->GetGameObject(),
                                      GameObject_Deleting);
    }
    mAligningOccupant = avatar;
    if (avatar != nullptr && objects != nullptr) {
        objects->AddObjectObserver(&mVehicle, avatar->GetGameObject(), GameObject_Deleting);
    }
}

// True means the avatar has to stay seated for now. The first mount found out of place is enough
// to start the wait, which is recorded both on the avatar, as a wanted dismount, and here as the
// aligning occupant.
bool VehicleTurretAim::WaitForTurretBeforeDismount(ClientAvatar& avatar) {
    using namespace FILE_LOCAL;
    using MP = VehicleWeaponMountPointProperties;
    Vehicle* vehicle = mVehicle.GetVehicle();
    // Only one occupant can wait at a time. While one does, he is told to go on waiting, and
    // anyone else gets false without his turret being looked at.
    if (vehicle == nullptr || mAligningOccupant != nullptr) {
        return mAligningOccupant == &avatar;
    }
    const bool fieldTurret = mVehicle.GetKind() == kVehiclePortableMannedTurret;
    for (size_t i = 0; i < vehicle->GetWeaponMountSlotCount(); ++i) {
        VehicleWeaponMountPoint* mount = vehicle->GetWeaponMountPoint(static_cast<int32_t>(i));
        const ClientVehicleWeaponMountPoint* client = ClientVehicleWeaponMountPoint::Of(mount);
        const MP* p = mount != nullptr ? mount->GetProperties() : nullptr;
        // Only armed mounts whose first occupant is this avatar can hold him back; other gunners'
        // turrets do not matter.
        if (client == nullptr || p == nullptr || mount->GetWeapon() == nullptr ||
            mount->GetFirstOccupant() != avatar.GetGameObject()) {
            continue;
        }
        const bool turns = p->TestMountFlag(MP::kRotateAvatarWithPoint) || fieldTurret;
        // A field turret is at home at heading 0, other mounts at the vehicle's own heading.
        const int32_t home = fieldTurret ? 0 : MaskHeading(vehicle->GetOrientation()[2]);
        // The tolerance of 91 units is about two degrees. With home at 1000, an aim of 1080 lets
        // him go and one of 1100 makes him wait.
        const bool turnedAway =
            turns && std::abs(AngleDifference(MaskHeading(mount->GetAimAngles()[2]), home)) >
                         kAlignedTolerance;
        // Height matters only for mounts that can elevate; the small tolerance lets a mount count
        // as lowered without an exact float match.
        const bool raised = p->TestMountFlag(MP::kCanElevate) &&
                            client->elevationHeight > p->elevationMin + kLoweredTolerance;
        if (turnedAway || raised) {
            avatar.GetStateBits().Set(ClientAvatar::kBitCargoDismountWanted);
            SetAligningOccupant(&avatar);
            return true;
        }
    }
    return false;
}

// The player counts only if this vehicle is his direct parent; one seated in something that the
// vehicle itself carries gives null.
ClientAvatar* VehicleTurretAim::SeatedPlayer() const {
    SessionFace* game = mVehicle.Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    if (player == nullptr || player->GetParent() != mVehicle.GetGameObject()) {
        return nullptr;
    }
    return As<ClientAvatar>(ClientGameObject::Of(player));
}

// Works out the launch velocity from the muzzle and the projectile, traces its arc and stores the
// landing point on the gun. For a holder whose behavior is not local it then traces the far point
// as well and stores it with its pitch.
void VehicleTurretAim::UpdateBallisticAim(ClientAvatar& avatar) {
    using namespace FILE_LOCAL;
    ClientWeapon* gun = avatar.GetBallisticWeapon();
    auto* weapon = gun != nullptr ? As<Weapon>(gun->GetGameObject()) : nullptr;
    if (weapon == nullptr || weapon->GetParent() == nullptr) {
        return;
    }
    const ProjectileProperties* projectile = weapon->GetProjectileProperties();
    Vector3d muzzle;
    Vector3d axis;
    if (projectile == nullptr || !gun->GetMuzzleTransform(muzzle, axis, -1)) {
        return;
    }
    Vector3d launch = axis * projectile->initialVelocity;
    // Projectiles that inherit their parent's motion start with the vehicle's velocity added, so
    // the predicted landing point shifts while the vehicle moves.
    if (projectile->TestProjectileFlag(ProjectileProperties::kAddParentVelocity)) {
        Vector3d own;
        mVehicle.GetVelocityVector(own);
        launch = launch + own;
    }
    // Stored before tracing and independent of its outcome; PredictRemoteBallisticAim builds its
    // own launch from this vector.
    gun->SetBallisticAimVector(launch);
    const auto ignored = static_cast<uint16_t>(mVehicle.GetGameObject()->GetGuid());
    // The trace gets the previous point and the gun is updated only on success, so a failed trace
    // leaves the last landing point standing.
    Vector3d hit = gun->GetBallisticAimPoint();
    if (TraceBallisticPath(launch, muzzle, hit, ignored, kBallisticGravity, kBallisticStep)) {
        gun->SetBallisticAimPoint(hit);
    }
    const ClientGameObject* holder = ClientGameObject::Of(weapon->GetParent());
    const Behavior* behavior = holder != nullptr ? holder->GetBehavior() : nullptr;
    if (behavior == nullptr || behavior->IsLocal()) {
        return;
    }
    Vector3d far = gun->GetBallisticFarPoint();
    if (!TraceBallisticPath(launch, muzzle, far, ignored, kBallisticGravity, kBallisticStep)) {
        return;
    }
    // The pitch toward the far point over its horizontal distance.
    const Vector3d d = far - muzzle;
    // The horizontal distance is never negative, so the pitch stays between straight down and
    // straight up, and atan2 copes with a distance of zero.
    const float across = std::sqrt(d.x * d.x + d.y * d.y);
    // A far point 10 above and 10 across gives 45 degrees, an eighth of a turn or 2048 units. A
    // point below the muzzle gives a negative angle, which the mask folds into one turn.
    gun->SetBallisticFarPoint(far, MaskHeading(static_cast<int32_t>(std::lround(
                                       std::atan2(d.z, across) * kAngleUnitsPerRadian))));
}

// Traces the landing point from the aim vector stored on the gun instead of reading the projectile
// again. It does nothing for a local holder, and a failed trace keeps the old point.
void VehicleTurretAim::PredictRemoteBallisticAim(ClientAvatar& avatar) {
    using namespace FILE_LOCAL;
    ClientWeapon* gun = avatar.GetBallisticWeapon();
    GameObject* weapon = gun != nullptr ? gun->GetGameObject() : nullptr;
    const ClientGameObject* holder = weapon != nullptr && weapon->GetParent() != nullptr
                                         ? ClientGameObject::Of(weapon->GetParent())
                                         : nullptr;
    const Behavior* behavior = holder != nullptr ? holder->GetBehavior() : nullptr;
    Vector3d muzzle;
    if (behavior == nullptr || behavior->IsLocal() || !gun->GetMuzzlePosition(muzzle, -1)) {
        return;
    }
    // The target distance shortens the launch vector: 0 leaves it whole, 0.25 leaves three
    // quarters of it.
    const Vector3d launch =
        gun->GetBallisticAimVector() * (1.0f - gun->GetBallisticTargetDistance());
    // The outermost parent is the one ignored by the trace, so a gun on a vehicle that is itself
    // carried does not hit its carrier.
    GameObject* outermost = weapon->GetRootParent();
    const auto ignored = static_cast<uint16_t>(outermost != nullptr ? outermost->GetGuid() : 0);
    Vector3d hit = gun->GetBallisticAimPoint();
    if (TraceBallisticPath(launch, muzzle, hit, ignored, kBallisticGravity, kBallisticStep)) {
        gun->SetBallisticAimPoint(hit);
    }
}

// Sets the seat clip to the time that matches the turret's heading instead of playing it. Busy
// occupants, and those without a mesh or a seat animation, are left as they are.
void VehicleTurretAim::PoseAimingOccupant(GameObject* occupant, int32_t heading) {
    engine3d::Engine3d* engine = mVehicle.Engine();
    auto* seated = occupant != nullptr && !occupant->TestFlag(GameObject::kFlagBusy)
                       ? As<ClientAvatar>(ClientGameObject::Of(occupant))
                       : nullptr;
    if (engine == nullptr || seated == nullptr || seated->GetMeshSequence(0).IsNull() ||
        seated->Seat().GetMountAnimation().IsNull()) {
        return;
    }
    // Channel 1 of the soldier's seat set is his seat's turn clip: a full
    // turn of its length, played backwards as the turret turns left.  (His
    // body set binds nothing there.)
    constexpr int32_t kAimChannel = 1;
    const engine3d::E3DHandle system = seated->Seat().GetMountAnimation();
    // A heading of 4096 is a quarter turn and gives 0.25, so the clip is set to three quarters of
    // its length; heading 0 sets it to the end.
    const float turn = static_cast<float>(MaskHeading(heading)) / kAngleUnitsPerTurn;
    (void)engine->SetAnimationTime(
        system, kAimChannel, (1.0f - turn) * engine->GetAnimationDuration(system, kAimChannel));
}

// Looks for the first mount with rotating client properties and marks the whole vehicle. That mark
// is what the firing and fire-mode code test before calling ApplyWeaponBoneAim, so vehicles
// without such mounts skip that work. The bit is only set here, never cleared.
void VehicleTurretAim::ScanBoneAimWeapons() {
    const Vehicle* vehicle = mVehicle.GetVehicle();
    if (vehicle == nullptr) {
        return;
    }
    for (size_t n = 0; n < vehicle->GetSeatSlotCount(); ++n) {
        const VehicleAvatarMountPoint* seat = vehicle->GetMountPoint(static_cast<int32_t>(n));
        if (seat == nullptr) {
            continue;
        }
        for (const VehicleWeaponMountPoint* mount : seat->GetWeaponMountPoints()) {
            // The shared properties may be of another type or missing; the dynamic cast gives null
            // for both and the mount is passed over.
            const auto* p = mount != nullptr
                                ? dynamic_cast<const ClientVehicleWeaponMountPointProperties*>(
                                      mount->GetProperties())
                                : nullptr;
            if (p != nullptr && p->rotates) {
                mVehicle.mStateBits.Set(ClientVehicle::kBoneAimWeapons);
                return;
            }
        }
    }
}

// Reads the turning bone's present rotation and writes the same angles back as an explicit one,
// for every seat's mounts and not just the seat that caused the call. Doing it twice in a row is
// harmless to the angles, since it adds no turn of its own.
void VehicleTurretAim::ApplyWeaponBoneAim() {
    engine3d::Engine3d* engine = mVehicle.Engine();
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const engine3d::E3DHandle mesh = mVehicle.GetMeshSequence(0);
    if (engine == nullptr || vehicle == nullptr || mesh.IsNull()) {
        return;
    }
    for (size_t n = 0; n < vehicle->GetSeatSlotCount(); ++n) {
        const VehicleAvatarMountPoint* seat = vehicle->GetMountPoint(static_cast<int32_t>(n));
        if (seat == nullptr) {
            continue;
        }
        for (const VehicleWeaponMountPoint* mount : seat->GetWeaponMountPoints()) {
            const auto* weapon = mount != nullptr ? As<const Weapon>(mount->GetWeapon()) : nullptr;
            const auto* p = weapon != nullptr
                                ? dynamic_cast<const ClientVehicleWeaponMountPointProperties*>(
                                      mount->GetProperties())
                                : nullptr;
            // Only an enabled weapon that is firing keeps its bone; the others are left to
            // whatever moves them.
            if (p == nullptr || !p->rotates || !weapon->IsFiring() ||
                !weapon->TestState(Weapon::kStateEnabled)) {
                continue;
            }
            // A mount that names no turning bone of the mesh has nothing to
            // keep (the root is never taken for it).
            const int32_t bone = mVehicle.BoneOf(p->rotateBone);
            std::array<int32_t, 3> angles{};
            // Bone 0 is the root and negative values are no bone. A rotation that cannot be read
            // is skipped as well, so the zeroed angles are not written in its place.
            if (bone <= 0 || !engine->GetBoneLocalRot(mesh, bone, angles.data())) {
                continue;
            }
            for (int32_t& angle : angles) {
                angle = MaskHeading(angle);
            }
            // A vehicle with an accumulator collects its bone rotations there, so the angles are
            // handed to it; without one they go straight to the engine.
            if (mVehicle.mBoneRotationAccumulator != nullptr) {
                mVehicle.mBoneRotationAccumulator->AddRotation(bone, angles);
            } else {
                (void)engine->SetRot(mesh, bone, angles.data(), 1);
            }
        }
    }
}
