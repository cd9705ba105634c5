// The arm weapons point where the pilot looks: each frame a sight line from
// the pilot's smoothed eye finds what it meets within the weapon's range,
// and every arm the pilot controls turns toward that point from its own
// yaw and pitch pivots. A point closer than five metres is pushed out to
// five along the sight line, so a wall at the frame's nose does not fold
// the arms inward. The point also stays on the weapon: shots fired from
// the arm aim at it.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/ContentName.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knclient/properties/ClientVehicleWeaponMountPointProperties.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPointProperties.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// The sight line's world class, the one the feet's ground probes use.
constexpr uint32_t kSightTraceClass = 7;

// The source of pair i: its entry, else the list's last, else the frame.
int32_t BoneSource(const std::vector<uint32_t>& sources, size_t i) {
    if (sources.empty()) {
        return ClientFrameVehicle::kBoneInFrameMesh;
    }
    // back() is valid only because an empty list has already returned. Sources {3, 5} give 3 for
    // pair 0, 5 for pair 1 and 5 again for every later pair, so one entry can serve a whole list
    // of bones.
    return static_cast<int32_t>(i < sources.size() ? sources[i] : sources.back());
}

// Writes at a fixed index and fills skipped places with -1, so an entry keeps its pair number even
// when earlier pairs found no bone. Putting 7 at index 2 of an empty list gives {-1, -1, 7}.
void PutBone(std::vector<int32_t>& list, size_t at, int32_t value) {
    if (list.size() <= at) {
        list.resize(at + 1, -1);
    }
    list[at] = value;
}

// Goes from the shared mount to the client object of the weapon in it. The result is null when the
// mount holds no weapon or the weapon has no client counterpart of that type, so callers test it
// before use.
ClientWeapon* ArmOf(const VehicleWeaponMountPoint& mount) {
    auto* weapon = As<Weapon>(mount.GetWeapon());
    return weapon != nullptr ? As<ClientWeapon>(ClientGameObject::Of(weapon)) : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

bool ClientFrameVehicle::TraceSight(const Vector3d& start, const Vector3d& end,
                                    RayTraceHit& hit) const {
    GameObjectManager* objects = GetGameObject()->GetManager();
    MyThunk* world = objects != nullptr ? objects->GetEngine() : nullptr;
    // A hit needs both a successful trace call and hit.hit. Without a manager or an engine the
    // chain stops early and hit keeps whatever the caller put in it, so read it only after a true
    // result.
    return world != nullptr &&
           world->RayTrace(start, end, GetGameObject()->GetGuid(), FILE_LOCAL::kSightTraceClass,
                           TraceFilter(), hit) &&
           hit.hit;
}

// Works in one of two ways: either the base class handles the whole vehicle, or the loop below
// walks the weapon slots and decides for each whether it is homed, aimed or left alone. dt matters
// only to the base class path.
void ClientFrameVehicle::UpdateWeaponAim(float dt) {
    using namespace FILE_LOCAL;
    Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) {
        return;
    }
    using MP = VehicleWeaponMountPointProperties;
    // A player whose seat turns an independent turret aims as in any vehicle.
    SessionFace* game = Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    // Only a player sitting directly in this frame can choose the base class path; for one on foot
    // or in another vehicle the loop runs as usual.
    if (player != nullptr && player->GetParent() == GetGameObject()) {
        const VehicleAvatarMountPoint* seat = vehicle->GetMountPointOfChild(player);
        const VehicleWeaponMountPoint* first =
            seat != nullptr ? seat->GetFirstWeaponMountPoint() : nullptr;
        // The seat's first weapon mount alone decides. The return then skips the loop for every
        // slot, including those of other occupants.
        if (first != nullptr && first->GetProperties() != nullptr &&
            first->GetProperties()->TestMountFlag(MP::kIsIndependentTurret)) {
            ClientVehicle::UpdateWeaponAim(dt);
            return;
        }
    }
    for (size_t i = 0; i < vehicle->GetWeaponMountSlotCount(); ++i) {
        VehicleWeaponMountPoint* mount = vehicle->GetWeaponMountPoint(static_cast<int32_t>(i));
        ClientVehicleWeaponMountPoint* client = ClientVehicleWeaponMountPoint::Of(mount);
        // The client test comes first, since mount is dereferenced right after it.
        if (client == nullptr || mount->GetWeapon() == nullptr) {
            continue;
        }
        GameObject* occupant = mount->GetFirstOccupant();
        if (occupant == nullptr) {
            // With nobody in control the arm is sent back to zero angles. The call that follows
            // still matters, because an occupant may be waiting for this turret to come home.
            client->targetAngles = {0, 0, 0};
            AlignArmTurret(*mount, *client, nullptr);
            continue;
        }
        // An occupant waiting to leave until his turret is home aims nothing.
        if (mTurretAim.GetAligningOccupant() != nullptr) {
            // The waiting occupant is kept per vehicle, not per mount, so while one is set no
            // occupied mount aims or updates its firing.
            AlignArmTurret(*mount, *client, occupant);
            continue;
        }
        // A seat whose mount animation runs does not aim yet.
        const VehicleAvatarMountPoint* seat = vehicle->GetMountPointOfChild(occupant);
        if (seat != nullptr && (seat->mFlags & ClientFrameVehicle::kSeatMountAnimating) != 0) {
            // This skips the firing update as well as the aim.
            continue;
        }
        const ClientGameObject* seated = Of(occupant);
        const auto* avatar = As<const Avatar>(occupant);
        // Occupants that are not player avatars get no aim here, yet their weapons still reach the
        // firing update below.
        if (avatar != nullptr && seated != nullptr &&
            seated->TestFlag(ClientObjectFlags::kPlayerObject)) {
            // Aiming runs before UpdateFiring so that firing in this frame works from the current
            // aim, not the previous one.
            mArms.AimArmWeapon(*mount, *client, *avatar);
        }
        auto* weapon = As<Weapon>(mount->GetWeapon());
        if (weapon != nullptr && weapon->IsEnabled()) {
            (void)weapon->UpdateFiring();
        }
    }
}

// Does two jobs for mounts that rotate their avatar: it points an occupied independent turret
// along the body, and it lets the waiting occupant go once the turret has arrived. It is called
// every frame until that succeeds.
void ClientFrameVehicle::AlignArmTurret(VehicleWeaponMountPoint& mount,
                                        ClientVehicleWeaponMountPoint& client,
                                        GameObject* occupant) {
    using MP = VehicleWeaponMountPointProperties;
    const MP* p = mount.GetProperties();
    if (p == nullptr || !p->TestMountFlag(MP::kRotateAvatarWithPoint)) {
        return;
    }
    const std::array<int32_t, 3>& body = GetGameObject()->GetOrientation();
    if (p->TestMountFlag(MP::kIsIndependentTurret) && occupant != nullptr) {
        client.targetAngles = {body[0], body[1], MaskHeading(body[2])};
    }
    ClientAvatar* aligning = mTurretAim.GetAligningOccupant();
    if (aligning == nullptr) {
        return;
    }
    // The test uses the mount's actual aim heading, not the target set above, which the turret may
    // not have reached yet.
    const int32_t heading = MaskHeading(mount.GetAimAngles()[2]);
    // Home within half a degree: the waiting occupant may leave.
    if (std::abs(AngleDifference(heading, MaskHeading(body[2]))) <= kAlignedTurretTolerance &&
        aligning->Seat().RequestCargoDismount()) {
        // Reached only if the dismount request was accepted; a refusal leaves the occupant set and
        // the request is repeated on the next pass. Clearing it lets later slots in the same pass
        // aim again.
        mTurretAim.SetAligningOccupant(nullptr);
        if (auto* seated = As<Avatar>(occupant)) {
            seated->SetViewOrientation(body[0], body[1], body[2]);
        }
    }
}

void ClientFrameVehicle::BindTurretBones() {
    using namespace FILE_LOCAL;
    // The attach and elevation bones are the vehicle's.
    ClientVehicle::BindTurretBones();
    Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr || GetMeshSequence(0).IsNull()) {
        return;
    }
    for (size_t m = 0; m < vehicle->GetWeaponMountSlotCount(); ++m) {
        VehicleWeaponMountPoint* shared = vehicle->GetWeaponMountPoint(static_cast<int32_t>(m));
        ClientVehicleWeaponMountPoint* mount = ClientVehicleWeaponMountPoint::Of(shared);
        const auto* record = mount != nullptr
                                 ? dynamic_cast<const ClientVehicleWeaponMountPointProperties*>(
                                       shared->GetProperties())
                                 : nullptr;
        if (record == nullptr) {
            continue;
        }
        // All four lists start empty, so binding again after a weapon change leaves no bones from
        // the previous arm.
        mount->pitchBones.clear();
        mount->pitchStates.clear();
        mount->yawBones.clear();
        mount->yawStates.clear();
        mount->count = 0;
        const ClientWeapon* arm = ArmOf(*shared);
        const ClientWeaponProperties* weapon = arm != nullptr ? arm->GetWeaponRecord() : nullptr;
        // The bone of one end of pair i from its source; -1 for none.
        const auto find = [&](int32_t source, StringRef own, StringRef weaponBone) -> int32_t {
            if (source == kBoneInFrameMesh) {
                return BoneOf(own);
            }
            if (source != kBoneInWeaponMesh || arm == nullptr || weapon == nullptr) {
                return -1;
            }
            engine3d::Engine3d* engine = Engine();
            const E3DHandle mesh = arm->GetMeshSequence(0);
            // The index returned here belongs to the weapon's own mesh, not the frame's, which is
            // why the source is stored beside each bone.
            if (engine == nullptr || mesh.IsNull() || weaponBone.IsNull() || weaponBone.IsEmpty() ||
                !engine->HasBone(mesh, weaponBone)) {
                return -1;
            }
            return engine->GetBoneIndex(mesh, weaponBone);
        };
        // Pairs need both a pitch and a yaw entry: three pitch bones and two yaw bones give two
        // pairs.
        const size_t turning = std::min(record->pitchBones.size(), record->yawBones.size());
        for (size_t i = 0; i < turning; ++i) {
            const int32_t pitchSource = BoneSource(record->pitchBoneTypes, i);
            const int32_t yawSource = BoneSource(record->yawBoneTypes, i);
            const int32_t pitch = find(pitchSource, record->pitchBones[i],
                                       weapon != nullptr ? weapon->pitchBoneName : StringRef());
            const int32_t yaw = find(yawSource, record->yawBones[i],
                                     weapon != nullptr ? weapon->yawBoneName : StringRef());
            // Besides -1 for no bone, this also rejects index 0, so a stored bone is always
            // positive.
            if (pitch > 0) {
                PutBone(mount->pitchBones, i, pitch);
                PutBone(mount->pitchStates, i, pitchSource);
            }
            if (yaw > 0) {
                PutBone(mount->yawBones, i, yaw);
                PutBone(mount->yawStates, i, yawSource);
            }
            // The longer list sets the count. If pitch is found for pairs 0 and 2 but yaw only for
            // pair 0, count is 3 while yawBones holds one entry.
            mount->count =
                static_cast<int32_t>(std::max(mount->pitchBones.size(), mount->yawBones.size()));
        }
    }
}

// Reads back the point stored on an arm instead of tracing again. The first arm in the seat's list
// with a tracked point answers for all; on false, point is untouched.
bool ClientFrameVehicle::GetArmTarget(const GameObject& controller, Vector3d& point) const {
    const Vehicle* vehicle = GetVehicle();
    const VehicleAvatarMountPoint* seat =
        vehicle != nullptr ? vehicle->GetMountPointOfChild(&controller) : nullptr;
    if (seat == nullptr) {
        return false;
    }
    for (const VehicleWeaponMountPoint* mount : seat->GetWeaponMountPoints()) {
        const ClientWeapon* arm = mount != nullptr ? FILE_LOCAL::ArmOf(*mount) : nullptr;
        if (arm != nullptr && arm->TestWeaponFlag(ClientWeapon::kTrackedPoint)) {
            point = arm->GetTrackedPoint();
            return true;
        }
    }
    return false;
}

void ClientFrameVehicle::AttachPassengerBody(ClientGameObject& passenger, uint32_t slot) {
    const Vehicle* vehicle = GetVehicle();
    const ClientVehicleAvatarMountPointProperties* record =
        vehicle != nullptr ? SeatRecord(vehicle->GetMountPoint(static_cast<int32_t>(slot)))
                           : nullptr;
    // Seats without a record, or whose record gives no bone name for this, keep the attachment
    // they already have.
    if (record == nullptr || !contentname::IsGiven(record->reattachAvatarAfterMountToBone)) {
        return;
    }
    AttachChildObject(passenger.GetGameObject(), GetGameObject()->GetClassName(),
                      InternName("bip01"), 0);
}
