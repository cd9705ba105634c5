// Turret aiming: every frame each weapon mount takes its occupant's aim as
// its target and turns toward it at the mount's tracking speed, inside the
// arcs of the deploy state (narrowed with speed where the mount says so);
// the observers hear once a frame when any turret turned.  On the clock
// tick the mounts' angles turn their bones: the pitch and yaw bones of a
// two-bone turret (on the vehicle's mesh or the weapon's own), else the
// bones the weapon hangs from, and a raising mount's bone slides up.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/ContentName.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleWeaponMountPointProperties.h"
#include "knclient/properties/ClientWeaponFireMode.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knobjects/shared/weapons/WeaponProperties.h"

namespace {
namespace FILE_LOCAL {

// Moves turret aim from targets to angles to bones. UpdateTurrets first lets UpdateWeaponAim
// refresh the targets, then steps the angles kept on the mounts; ApplyTurretBones reads those
// angles and hands rotations to mBoneRotationAccumulator or, without one, straight to the engine.
// ApplyBoneOverrides then writes what has gathered, so it has to follow ApplyTurretBones for the
// turn to show. An auto-targeting vehicle skips the stepping and has its own aim copied to the
// mounts in ApplyTurretBones. The aligning occupant in mTurretAim is someone waiting to leave, and
// sends turrets home until the dismount is requested.
constexpr int32_t kHalfTurn = 8192;
// An arc list with no entry limits nothing.
constexpr int32_t kNoLimit = kHalfTurn;
// Being deployed picks the second entry of the arc lists; the deploying state lifts the heading
// limit while the vehicle unfolds.
constexpr int32_t kDeployedState = 3;
constexpr int32_t kDeployingState = 1;
// A turret within this many units of home, or a raising mount within this
// height of its lowest, lets a waiting occupant leave.
constexpr int32_t kAlignedTolerance = 91;
constexpr float kLoweredTolerance = 0.01f;

// The list's entry for the deploy index; past the end the first entry.
int32_t ArcAt(const std::vector<int32_t>& arcs, size_t index) {
    if (arcs.empty()) {
        return kNoLimit;
    }
    return index < arcs.size() ? arcs[index] : arcs[0];
}

// Falls back like ArcAt: past the end the first entry counts, and an empty list means no
// inversion.
bool InvertAt(const std::vector<bool>& list, size_t index) {
    if (list.empty()) {
        return false;
    }
    return index < list.size() ? list[index] : list[0];
}

// Where a turning bone lies: in the vehicle's mesh or in the weapon's.
constexpr int32_t kBoneInWeapon = 1;
// Turret bones replace the bone's rest rotation (not added after an
// animation's).
constexpr int32_t kTurretRotationMode = 0;

// A missing entry reads as -1. Callers take bones of 0 or less as absent, and a missing state as a
// bone in the vehicle's mesh.
int32_t BoneAt(const std::vector<int32_t>& list, size_t i) {
    return i < list.size() ? list[i] : -1;
}

// The type's extra angle for a mount (its default weapon orientation, 0
// when the type lists none), laid onto the bone a weapon hangs from.
int32_t MountExtraAngle(const Vehicle& vehicle, const VehicleWeaponMountPoint& mount) {
    const VehicleProperties* type = vehicle.GetVehicleProperties();
    // The type numbers its mounts from 1; its list from 0.
    return type != nullptr ? type->GetWeaponOrientation(mount.GetIndex() - 1) : 0;
}

// A speed-dependent limit slides toward the opposite one as the speed
// ratio falls.
int32_t Slide(int32_t start, int32_t opposite, float ratio) {
    // Ratio 1 gives the start and ratio 0 the opposite limit. From -1000 toward 200 at ratio 0.25
    // the limit is -1000 + 1200 * 0.75 = -100. A ratio above 1 pushes the limit out past its
    // start.
    return static_cast<int32_t>(std::lround(static_cast<float>(start) +
                                            static_cast<float>(opposite - start) * (1.0f - ratio)));
}

}  // namespace FILE_LOCAL
}  // namespace

// Sets targets and leaves the turning to UpdateTurrets, with one exception: it also lets a waiting
// occupant out once a turret stands at home.
void ClientVehicle::UpdateWeaponAim(float dt) {
    using namespace FILE_LOCAL;
    (void)dt;
    Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) {
        return;
    }
    using MP = VehicleWeaponMountPointProperties;
    const bool autoTargeting = vehicle->IsAutoTargeting();
    const bool fieldTurret = GetKind() == kVehiclePortableMannedTurret;
    for (size_t i = 0; i < vehicle->GetWeaponMountSlotCount(); ++i) {
        VehicleWeaponMountPoint* mount = vehicle->GetWeaponMountPoint(static_cast<int32_t>(i));
        ClientVehicleWeaponMountPoint* client = ClientVehicleWeaponMountPoint::Of(mount);
        if (client == nullptr || mount->GetWeapon() == nullptr ||
            mount->GetProperties() == nullptr) {
            continue;
        }
        const VehicleWeaponMountPointProperties& p = *mount->GetProperties();
        GameObject* occupant = mount->GetFirstOccupant();
        // The aligning occupant belongs to the vehicle, not to one mount, so while someone waits
        // to leave, no mount takes its occupant's aim.
        if (occupant != nullptr && mTurretAim.GetAligningOccupant() == nullptr) {
            // The player's own aim leads his turret; others' come with the
            // server's state.
            const ClientGameObject* seated = Of(occupant);
            const auto* avatar = As<const Avatar>(occupant);
            if (avatar != nullptr && seated != nullptr &&
                seated->TestFlag(ClientObjectFlags::kPlayerObject)) {
                const std::array<int32_t, 3>& view = avatar->GetViewOrientation();
                // The view's pitch goes into slot 1 whichever axis the mount elevates on;
                // UpdateTurrets sorts out axis and sign.
                client->targetAngles = {0, view[1], MaskHeading(view[2])};
                // With the bomb camera up the player still steers the mount, but the weapon's
                // firing update is skipped.
                if (mVehicleFlags.Test(kBombCamera)) {
                    continue;
                }
            }
            if (auto* weapon = As<Weapon>(mount->GetWeapon())) {
                (void)weapon->UpdateFiring();
            }
            continue;
        }
        // Unmanned, or manned by someone waiting to leave: the turret goes
        // home (an independent one to the body's heading).
        if (occupant == nullptr && !autoTargeting) {
            client->targetAngles = {0, 0, 0};
        }
        const bool turnsAvatar = p.TestMountFlag(MP::kRotateAvatarWithPoint);
        // A mount that neither turns its occupant nor rises, on a vehicle other than a field
        // turret, needs nothing more here.
        if (!turnsAvatar && !p.TestMountFlag(MP::kCanElevate) && !fieldTurret) {
            continue;
        }
        const std::array<int32_t, 3>& body = vehicle->GetOrientation();
        if (p.TestMountFlag(MP::kIsIndependentTurret) && occupant != nullptr) {
            // An independent turret's angles are headings in the world, so its way home is the
            // body's current orientation rather than 0.
            client->targetAngles = {body[0], body[1], MaskHeading(body[2])};
        } else if (!autoTargeting) {
            client->targetAngles = {0, 0, 0};
        }
        if (mTurretAim.GetAligningOccupant() != nullptr && (turnsAvatar || fieldTurret)) {
            // The tolerance of 91 units is about 2 degrees of a 16384-unit turn. The request is
            // made after the angle test passes, and if it is refused the occupant stays waiting
            // and it is tried again on the next call.
            const int32_t home = fieldTurret ? 0 : MaskHeading(body[2]);
            const int32_t heading = MaskHeading(mount->GetAimAngles()[2]);
            // Home within half a degree: the waiting occupant may leave.
            if (std::abs(VehicleTurretAim::AngleDifference(heading, home)) <= kAlignedTolerance &&
                mTurretAim.GetAligningOccupant()->Seat().RequestCargoDismount()) {
                mTurretAim.SetAligningOccupant(nullptr);
                if (auto* seated = As<Avatar>(occupant)) {
                    // The seated soldier's view is lined up with the body, so he does not keep
                    // looking along the old aim.
                    seated->SetViewOrientation(body[0], body[1], fieldTurret ? 0 : body[2]);
                }
            }
        }
        if (p.TestMountFlag(MP::kCanElevate)) {
            // Sets the goal alone; UpdateTurrets lowers the height over time.
            client->elevationTarget = p.elevationMin;
        }
    }
}

void ClientVehicle::UpdateTurrets(float dt) {
    using namespace FILE_LOCAL;
    // Runs first, so the steps below go toward this frame's targets and not the last frame's.
    UpdateWeaponAim(dt);
    Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) {
        return;
    }
    ClientAvatar* player = mTurretAim.SeatedPlayer();
    if (player != nullptr) {
        mTurretAim.UpdateBallisticAim(*player);
    }
    const bool autoTargeting = vehicle->IsAutoTargeting();
    const int32_t deployState = vehicle->GetDeployState();
    // Anything but fully deployed uses entry 0, the deploying state included.
    const size_t deployIndex = deployState == kDeployedState ? 1 : 0;
    bool moved = false;
    for (size_t i = 0; i < vehicle->GetWeaponMountSlotCount(); ++i) {
        VehicleWeaponMountPoint* mount = vehicle->GetWeaponMountPoint(static_cast<int32_t>(i));
        ClientVehicleWeaponMountPoint* client = ClientVehicleWeaponMountPoint::Of(mount);
        const auto* p = client != nullptr
                            ? dynamic_cast<const ClientVehicleWeaponMountPointProperties*>(
                                  mount->GetProperties())
                            : nullptr;
        // A mounted gun cools whether or not its turret turns.
        auto* gun = mount != nullptr && mount->GetWeapon() != nullptr
                        ? As<ClientWeapon>(Of(mount->GetWeapon()))
                        : nullptr;
        // Has to stay above the continue below, or guns on auto-targeting vehicles would not get
        // their heat update.
        if (gun != nullptr) {
            mTurretAim.UpdateWeaponHeat(dt, *gun);
        }
        if (p == nullptr || autoTargeting) {
            continue;
        }
        using MP = VehicleWeaponMountPointProperties;
        // Per-frame steps truncate.
        const auto step =
            static_cast<int32_t>(static_cast<float>(p->trackingSpeed) * std::max(dt, 0.0f));
        int32_t up = ArcAt(p->upArcsOfFire, deployIndex);
        int32_t down = ArcAt(p->downArcsOfFire, deployIndex);
        int32_t left = ArcAt(p->leftArcsOfFire, deployIndex);
        int32_t right = ArcAt(p->rightArcsOfFire, deployIndex);
        // An override replaces the four arcs together, whatever the deploy state.
        if (client->arcOverride.on) {
            up = client->arcOverride.up;
            down = client->arcOverride.down;
            left = client->arcOverride.left;
            right = client->arcOverride.right;
        }
        const bool invert = InvertAt(p->invertUpDown, deployIndex);
        const bool useY = p->TestMountFlag(MP::kUpDownUsesY);
        const size_t axis = useY ? 1 : 0;
        const std::array<int32_t, 3> angles = mount->GetAimAngles();
        // Stored angles include the mount's default orientation, while targets and arcs are
        // relative to it. It is taken off before stepping and put back when the result is stored.
        const int32_t* base = p->defaultOrientation;
        // Turning about X flips the sign and inversion flips it again. A target of 300 becomes
        // -300 on X without inversion, and stays 300 on Y without inversion or on X with it.
        const int32_t elevationTarget =
            useY == invert ? -client->targetAngles[1] : client->targetAngles[1];
        int32_t elevation =
            VehicleTurretAim::StepAngle(angles[axis] - base[axis], elevationTarget, step);
        int32_t heading =
            VehicleTurretAim::StepAngle(angles[2] - base[2], client->targetAngles[2], step);

        // Up and right are the negative sides, so up 1000 and down 200 allow -1000 to 200.
        int32_t eLo = -up, eHi = down, hLo = -right, hHi = left;
        const float ratio = GetSpeedRatio();
        // Each axis slides one limit at most: up wins over down, and left over right. The limit it
        // slides toward is therefore still the fixed one.
        if (p->TestMountFlag(MP::kUpAofIsSpeedDependent)) {
            // A gun others steer slides from the pitch of its full-power
            // arc (upward is negative on the elevation axis).
            int32_t limit = 0;
            const int32_t start = gun != nullptr && gun->GetBallisticElevationLimit(limit)
                                      ? -WrapHeading(limit)
                                      : -up;
            eLo = Slide(start, eHi, ratio);
        } else if (p->TestMountFlag(MP::kDownAofIsSpeedDependent)) {
            eHi = Slide(down, eLo, ratio);
        }
        if (p->TestMountFlag(MP::kLeftAofIsSpeedDependent)) {
            hHi = Slide(left, hLo, ratio);
        } else if (p->TestMountFlag(MP::kRightAofIsSpeedDependent)) {
            hLo = Slide(-right, hHi, ratio);
        }
        // The limits are put in order first because std::clamp is undefined when the lower exceeds
        // the upper, which a negative arc value can cause.
        elevation = std::clamp(VehicleTurretAim::WrapRelative(elevation), std::min(eLo, eHi),
                               std::max(eLo, eHi));
        heading = VehicleTurretAim::WrapRelative(heading);
        // While deploying, the heading may lie outside its arcs; the elevation stays limited.
        if (deployState != kDeployingState) {
            heading = std::clamp(heading, std::min(hLo, hHi), std::max(hLo, hHi));
        }
        // The axis not used for elevation goes back to its default, so nothing lingers there from
        // an earlier angle.
        std::array<int32_t, 3> turned = {base[0], base[1], base[2] + heading};
        turned[axis] += elevation;
        turned[2] = MaskHeading(turned[2]);
        // Storing only a real change keeps the observers from being notified for a turret at rest.
        if (turned != angles) {
            mount->SetAimAngles(turned[0], turned[1], turned[2]);
            moved = true;
        }
        if (p->TestMountFlag(MP::kRotateAvatarWithPoint)) {
            // An independent turret's heading is in the world, so the body's turn is taken out to
            // get a yaw relative to the vehicle.
            const int32_t yaw = p->TestMountFlag(MP::kIsIndependentTurret)
                                    ? heading - vehicle->GetOrientation()[2] + base[2]
                                    : heading;
            mTurretAim.PoseAimingOccupant(mount->GetFirstOccupant(), yaw);
        }
        // A gun whose upward arc follows the speed tells its weapon where in
        // that arc it aims (1 at the lower end, or for an arc of one value).
        if (gun != nullptr && p->TestMountFlag(MP::kUpAofIsSpeedDependent)) {
            const int32_t v = WrapHeading(mount->GetAimAngles()[1]);
            // With limits -1000 and 200, an angle of -700 gives 1 - 900 / 1200 = 0.25. Equal
            // limits are handled apart because they would divide by zero.
            gun->SetBallisticTargetDistance(eHi == eLo ? 1.0f
                                                       : 1.0f - static_cast<float>(eHi - v) /
                                                                    static_cast<float>(eHi - eLo));
        }
        if (p->TestMountFlag(MP::kCanElevate)) {
            GameObject* occupant = mount->GetFirstOccupant();
            if (mTurretAim.GetAligningOccupant() != nullptr) {
                // Someone waits to leave: the mount comes down and home.
                client->elevationTarget = p->elevationMin;
                client->targetAngles = {0, 0, 0};
                if (auto* seated = As<Avatar>(occupant)) {
                    seated->ClearViewOrientation();
                }
            }
            const float rate = p->elevationRate * dt;
            // Rising needs an occupant who is not busy; sinking does not, so an abandoned mount
            // still comes down.
            const bool manned = occupant != nullptr && !occupant->TestFlag(GameObject::kFlagBusy);
            if (client->elevationTarget > client->elevationHeight) {
                if (manned) {
                    client->elevationHeight =
                        std::min(client->elevationHeight + rate, client->elevationTarget);
                }
            } else {
                // The step stops exactly at the target. A height already equal to its target also
                // takes this branch, so a mount that is down lets the occupant out without delay.
                client->elevationHeight =
                    std::max(client->elevationHeight - rate, client->elevationTarget);
                if (mTurretAim.GetAligningOccupant() != nullptr &&
                    std::fabs(client->elevationHeight - client->elevationTarget) <=
                        kLoweredTolerance) {
                    // Down: the waiting occupant is let out.
                    (void)mTurretAim.GetAligningOccupant()->Seat().RequestCargoDismount();
                    // The wait ends here whatever the request returned, unlike in UpdateWeaponAim,
                    // which keeps the occupant waiting after a refusal.
                    mTurretAim.SetAligningOccupant(nullptr);
                }
            }
        }
    }
    // Comes after the loop, when the mounts already hold this frame's angles.
    if (player != nullptr) {
        mTurretAim.PredictRemoteBallisticAim(*player);
    }
    if (moved) {
        // The vehicle's own client is not told: it made the change.
        if (GameObjectManager* objects = GetGameObject()->GetManager()) {
            GameObjectMessage message(Vehicle_ClientStateChanged, GetGameObject());
            objects->NotifyObjectObservers(&message);
            objects->NotifyCodeObservers(&message);
        }
    }
}

void ClientVehicle::ApplyTurretBones() {
    using namespace FILE_LOCAL;
    engine3d::Engine3d* engine = Engine();
    Vehicle* vehicle = GetVehicle();
    const E3DHandle mesh = GetMeshSequence(0);
    if (engine == nullptr || vehicle == nullptr || mesh.IsNull()) {
        return;
    }
    using MP = VehicleWeaponMountPointProperties;
    const bool autoTargeting = vehicle->IsAutoTargeting();
    const int32_t vehicleYaw = vehicle->GetOrientation()[2];
    // May be null, in which case rotations and heights for the vehicle's mesh go straight to the
    // engine.
    VehicleBoneOverrides* sums = mBoneRotationAccumulator.get();
    bool changed = false;
    for (size_t k = 0; k < vehicle->GetWeaponMountSlotCount(); ++k) {
        VehicleWeaponMountPoint* mount = vehicle->GetWeaponMountPoint(static_cast<int32_t>(k));
        ClientVehicleWeaponMountPoint* client = ClientVehicleWeaponMountPoint::Of(mount);
        if (client == nullptr) {
            continue;
        }
        const auto* p =
            dynamic_cast<const ClientVehicleWeaponMountPointProperties*>(mount->GetProperties());
        auto* weapon = As<Weapon>(mount->GetWeapon());
        ClientGameObject* weaponClient = weapon != nullptr ? Of(weapon) : nullptr;
        // A weapon without a client object still turns the vehicle's bones
        // of its first mesh.
        const size_t meshes = weaponClient != nullptr ? weaponClient->GetMeshSequenceCount() : 1;
        if (autoTargeting) {
            // The turret's own aim leads: it reaches the mounts here.
            const std::array<int32_t, 3>& aim = vehicle->GetAimAngles();
            client->targetAngles = {aim[0], aim[1], MaskHeading(aim[2])};
            // UpdateTurrets leaves these mounts alone, so this copy is what moves them; comparing
            // first keeps a still turret from notifying observers.
            if (client->targetAngles != mount->GetAimAngles()) {
                mount->SetAimAngles(client->targetAngles[0], client->targetAngles[1],
                                    client->targetAngles[2]);
                changed = true;
            }
        }
        const std::array<int32_t, 3> angles = mount->GetAimAngles();
        const bool useY = p != nullptr && p->TestMountFlag(MP::kUpDownUsesY);
        // An independent turret keeps its heading in the world: the body's
        // turn is taken back out.
        const bool independent = p != nullptr && p->TestMountFlag(MP::kIsIndependentTurret) &&
                                 mount->GetFirstOccupant() != nullptr;
        // With the body at 3000 and the turret at 5000 in the world, the bone turns by 2000.
        const int32_t yawAngle = independent ? angles[2] - vehicleYaw : angles[2];
        const E3DHandle weaponMesh0 =
            weaponClient != nullptr ? weaponClient->GetMeshSequence(0) : E3DHandle();
        // Only a gun whose current client fire mode carries flag 0x4000
        // turns the mount's deployed yaw joint with the turret.
        const auto* gun = As<ClientWeapon>(weaponClient);
        const ClientWeaponFireMode* gunMode = gun != nullptr ? gun->ClientMode() : nullptr;
        const bool turnsJoint =
            gunMode != nullptr && gunMode->HasFlag(ClientWeaponFireMode::kUseCloseAnim);
        // The first entries choose between the two-bone turret and the hanging weapon for the
        // whole mount; further meshes that lack either bone are skipped in the loop.
        if (BoneAt(client->pitchBones, 0) > 0 && BoneAt(client->yawBones, 0) > 0) {
            for (size_t i = 0; i < meshes; ++i) {
                const int32_t pitchBone = BoneAt(client->pitchBones, i);
                const int32_t yawBone = BoneAt(client->yawBones, i);
                if (pitchBone <= 0 || yawBone <= 0) {
                    continue;
                }
                const int32_t pitchIn = BoneAt(client->pitchStates, i);
                const int32_t yawIn = BoneAt(client->yawStates, i);
                std::array<int32_t, 3> pitch = useY ? std::array<int32_t, 3>{0, angles[1], 0}
                                                    : std::array<int32_t, 3>{angles[0], 0, 0};
                std::array<int32_t, 3> yaw = {0, 0, yawAngle};
                const int32_t attach = BoneAt(client->attachBones, i);
                // The extra angle goes to whichever of the two bones the weapon hangs from, and
                // not when the pitch bone lies in the weapon's own mesh.
                if (attach == pitchBone && pitchIn != kBoneInWeapon) {
                    pitch[2] = MountExtraAngle(*vehicle, *mount);
                } else if (attach == yawBone && pitchIn != kBoneInWeapon) {
                    yaw[2] += MountExtraAngle(*vehicle, *mount);
                }
                const E3DHandle weaponMesh =
                    weaponClient != nullptr ? weaponClient->GetMeshSequence(i) : E3DHandle();
                if (pitchBone == yawBone && pitchIn == yawIn) {
                    // One bone turns both ways.
                    const int32_t sign = p != nullptr && p->invertYWhenYawBoneIsPitchBone ? -1 : 1;
                    // Two separate writes to one bone would let the second replace the first when
                    // there is no accumulator, so both turns go in one rotation.
                    const std::array<int32_t, 3> both = {sign * pitch[0], sign * pitch[1], yaw[2]};
                    if (weapon != nullptr && weapon->GetFireMode() < weapon->GetFireModeCount()) {
                        engine->SuppressAnimRot(mesh, pitchBone);
                    }
                    if (yawIn == kBoneInWeapon) {
                        if (!weaponMesh0.IsNull()) {
                            (void)engine->SetRot(weaponMesh0, pitchBone, both.data(),
                                                 kTurretRotationMode);
                        }
                    } else if (sums != nullptr) {
                        sums->AddRotation(pitchBone, both);
                        if (turnsJoint) {
                            // The physics joint takes the yaw with the opposite sign to the bone.
                            SetTurretJointYaw(*mount, {both[0], both[1], -both[2]});
                        }
                    } else {
                        (void)engine->SetRot(mesh, pitchBone, both.data(), kTurretRotationMode);
                    }
                    continue;
                }
                // Sends one rotation to where its bone lives: the weapon's mesh directly, the
                // vehicle's mesh through the accumulator if there is one. The physics joint
                // follows the yaw bone, and just on the accumulator path.
                const auto turn = [&](int32_t bone, int32_t in, const std::array<int32_t, 3>& r) {
                    if (in == kBoneInWeapon) {
                        if (!weaponMesh.IsNull()) {
                            (void)engine->SetRot(weaponMesh, bone, r.data(), kTurretRotationMode);
                        }
                        return;
                    }
                    if (sums != nullptr) {
                        sums->AddRotation(bone, r);
                        if (bone == yawBone && turnsJoint) {
                            SetTurretJointYaw(*mount, {r[0], r[1], -r[2]});
                        }
                        return;
                    }
                    (void)engine->SetRot(mesh, bone, r.data(), kTurretRotationMode);
                };
                turn(pitchBone, pitchIn, pitch);
                turn(yawBone, yawIn, yaw);
            }
        } else {
            for (size_t i = 0; i < meshes; ++i) {
                const int32_t attach = BoneAt(client->attachBones, i);
                if (attach <= 0) {
                    continue;
                }
                // Without a bone pair the weapon's hanging bone takes the whole aim. The weapon's
                // own orientation is added on top, except for an independent turret, whose heading
                // has the body's turn removed instead.
                std::array<int32_t, 3> rotation = angles;
                if (independent) {
                    rotation = {0, angles[1], yawAngle};
                } else if (weapon != nullptr) {
                    const std::array<int32_t, 3>& own = weapon->GetOrientation();
                    for (size_t axis = 0; axis < 3; ++axis) {
                        rotation[axis] += own[axis];
                    }
                }
                if (sums != nullptr) {
                    // Replaced rather than added, since this rotation is already the complete one
                    // for the bone.
                    sums->ReplaceRotation(attach, rotation);
                } else {
                    (void)engine->SetRot(mesh, attach, rotation.data(), kTurretRotationMode);
                }
            }
        }
        // Independent of the turning above, so a mount with no turret bones can still rise. The
        // height is the one UpdateTurrets last stepped.
        if (client->elevateBone > 0) {
            const Vector3d raised(0.0f, 0.0f, client->elevationHeight);
            if (sums != nullptr) {
                sums->AddTranslation(client->elevateBone, raised);
            } else {
                (void)engine->SetPos(mesh, client->elevateBone, raised);
            }
        }
    }
    // One message covers the mounts that changed, however many there were.
    if (changed) {
        if (GameObjectManager* objects = GetGameObject()->GetManager()) {
            GameObjectMessage message(Vehicle_ClientStateChanged, GetGameObject());
            objects->NotifyObjectObservers(&message);
            objects->NotifyCodeObservers(&message);
        }
    }
}

// Turns the physics model's joint along with the visible bone. Of the rotation passed in, the yaw
// alone is used.
void ClientVehicle::SetTurretJointYaw(const VehicleWeaponMountPoint& mount,
                                      const std::array<int32_t, 3>& rotation) {
    const auto* p =
        dynamic_cast<const ClientVehicleWeaponMountPointProperties*>(mount.GetProperties());
    Physics_C* physics = GetPhysics();
    if (p == nullptr || !contentname::IsGiven(p->deployYawRotRproName) || physics == nullptr) {
        return;
    }
    // The model is activated before the joint is looked up and written.
    physics->ActivateModel();
    ModelPart* joint = FindPhysicsJoint(p->deployYawRotRproName);
    if (joint == nullptr) {
        return;
    }
    // The joint's present orientation is read first so that its other two angles survive; writing
    // the yaw alone would reset them to 0.
    int32_t angles[3] = {0, 0, 0};
    physics->GetPartOrientation(joint, angles);
    angles[2] = rotation[2];
    physics->SetPartOrientation(joint, angles);
}

void ClientVehicle::ApplyBoneOverrides() {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    // Leaving before TakeChanged keeps the gathered changes in the accumulator when there is no
    // engine or mesh to write them to.
    if (mBoneRotationAccumulator == nullptr || engine == nullptr || mesh.IsNull()) {
        return;
    }
    // Only bones whose entry changed are handed over, each with rotation and translation together.
    // The rotation is written in mode 1, while the direct turret writes above use mode 0.
    mBoneRotationAccumulator->TakeChanged(
        [&](int32_t bone, const VehicleBoneOverrides::Entry& entry) {
            (void)engine->SetRot(mesh, bone, entry.rotation.data(), 1);
            (void)engine->SetPos(mesh, bone, entry.translation);
        });
}
