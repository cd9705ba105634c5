// The vehicle's bones on mesh 0 (steering wheel, cameras, seat views, the
// weapon mounts' turning bones), the rebuild of a change of state (the
// extra meshes and animation systems are VehicleMeshes'), and the weapon
// meshes a mount carries.
#include <algorithm>
#include <string>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/objects/ContentName.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/properties/ClientVehicleWeaponMountPointProperties.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// The weapon component whose damage swaps the weapon's attach bones.
constexpr int32_t kMountComponent = 28;
// The empire that keeps the weapon's own materials.
constexpr int32_t kNoEmpire = 3;

// Stores a value at a fixed position, filling any gap with -1 so that positions keep matching the
// record. Putting 7 at position 2 of an empty list gives -1, -1, 7. An entry already there is
// overwritten.
void Put(std::vector<int32_t>& list, size_t at, int32_t value) {
    if (list.size() <= at) {
        list.resize(at + 1, -1);
    }
    list[at] = value;
}

}  // namespace FILE_LOCAL
}  // namespace

// Looks a bone up on mesh 0. A missing engine, mesh, name or bone gives -1, while 0 is a real
// answer, the root bone. Callers differ on whether they accept the root, so the two values must
// stay distinct.
int32_t ClientVehicle::BoneOf(StringRef name) const {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    if (engine == nullptr || mesh.IsNull() || !contentname::IsGiven(name) ||
        !engine->HasBone(mesh, name)) {
        return -1;
    }
    return engine->GetBoneIndex(mesh, name);
}

// Bones are bound before anything else, since indices taken from an earlier mesh need not fit the
// present one.
void ClientVehicle::SwitchDeployState() {
    BindBones();
    RebuildEffectPackages();
    Vehicle* vehicle = GetVehicle();
    // The soldiers aboard sit where the vehicle now is.
    if (vehicle != nullptr) {
        for (uint32_t slot = 0; slot < vehicle->GetSlotCount(); ++slot) {
            const GameObject* child = vehicle->GetChildAt(slot);
            // An empty slot is passed over, and children that are not soldiers are not placed
            // here.
            if (child != nullptr && child->IsKindOf(ObjectClassId::Avatar)) {
                vehicle->PlaceChild(slot);
            }
        }
    }
    RegisterOverrideBones();
    // A type whose weapons work folded up keeps them as they are; any other
    // has them follow the deploy state.
    if (mVehicleProperties == nullptr ||
        !mVehicleProperties->TestVehicleFlag(
            ClientVehicleProperties::kCanUseWeaponsWhenUndeployed)) {
        // A vehicle without a properties record is treated like one lacking the flag, so its
        // weapons follow the deploy state too.
        mDeploy.SetWeaponsUsableForDeployState();
    }
    // The sentry turret is a target for traces.
    if (engine3d::Engine3d* engine = Engine();
        mKind == kVehicleZureSentryTurret && engine != nullptr && !GetSpherePack().IsNull()) {
        (void)engine->SetSpherePackRaytrace(GetSpherePack(), true);
    }
    // Announced deploying while not yet active: it stands deployed, with its
    // deployed physics, from its first active moment.
    if (mMovingParts.HasDeployRecords() && mVehicleFlags.Test(kDeployedPhysicsPending)) {
        CreatePhysics();
        // The parts jump to their end position before the physics pieces are placed, so that the
        // pieces are not set from a half-moved pose.
        mMovingParts.SnapDeployPartsToTarget();
        mMovingParts.PlacePhysicsPieces(true);
        mMovingParts.CollectMovingPartNames();
        // Cleared once the work is done, so a later switch does not create the deployed physics
        // again for the same announcement.
        mVehicleFlags.Clear(kDeployedPhysicsPending);
    }
    mZoneMarkers.RefreshZonePlacement();
    // Bound meshes (extra ones too) wear the empire's paint and the decal.
    RefreshTextureSet();
}

// Can run again after each mesh change. The steering wheel and camera bones are overwritten even
// when not found and then become -1, unlike the seat view bones, which keep their earlier value.
void ClientVehicle::BindBones() {
    const ClientVehicleProperties* record = mVehicleProperties;
    // The root bone turns the whole vehicle, never a steering wheel.
    const int32_t wheel = record != nullptr ? BoneOf(record->steeringWheelBone) : -1;
    mSteeringWheelBone = wheel == 0 ? -1 : wheel;
    mMeshes.CreateExtraMeshes();
    BindTurretBones();
    BindSeatViewBones();
    // Both cameras accept the root bone, so an index of 0 is kept here although the steering wheel
    // refuses it.
    mChaseCameraBone = record != nullptr ? BoneOf(record->chaseCameraBoneName) : -1;
    mFreeCameraBone = record != nullptr ? BoneOf(record->freeCameraBoneName) : -1;
    // A new mesh gives the wheels new bones; a physics instance made before
    // it keeps its joints.
    mWheelDrive.BuildWheels();
    mWheelDrive.BindWheels();
    if (GetPhysics() != nullptr) {
        mWheelDrive.BindWheelPhysics();
    }
}

// Refills each mount's bone lists from its record. Position i in the pitch list and position i in
// the yaw list come from the same entry of the record, which is why missing bones leave gaps
// instead of closing up.
void ClientVehicle::BindTurretBones() {
    Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr || GetMeshSequence(0).IsNull()) {
        return;
    }
    for (size_t m = 0; m < vehicle->GetWeaponMountSlotCount(); ++m) {
        VehicleWeaponMountPoint* shared = vehicle->GetWeaponMountPoint(static_cast<int32_t>(m));
        ClientVehicleWeaponMountPoint* mount = ClientVehicleWeaponMountPoint::Of(shared);
        if (mount == nullptr) {
            continue;
        }
        // Emptied before the record is checked, so a mount whose record is of another type does
        // not keep indices from the previous mesh.
        mount->ClearBoneLists();
        const auto* record =
            dynamic_cast<const ClientVehicleWeaponMountPointProperties*>(shared->GetProperties());
        if (record == nullptr) {
            continue;
        }
        // Names are taken in pairs: with three pitch names and two yaw names, the third pitch name
        // is ignored.
        const size_t turning = std::min(record->pitchBones.size(), record->yawBones.size());
        for (size_t i = 0; i < turning; ++i) {
            const int32_t pitch = BoneOf(record->pitchBones[i]);
            const int32_t yaw = BoneOf(record->yawBones[i]);
            // Rejects both -1, not found, and 0, the root, which would turn the whole vehicle. The
            // matching state starts at 0, while the state of a skipped gap is -1.
            if (pitch > 0) {
                FILE_LOCAL::Put(mount->pitchBones, i, pitch);
                FILE_LOCAL::Put(mount->pitchStates, i, 0);
            }
            if (yaw > 0) {
                FILE_LOCAL::Put(mount->yawBones, i, yaw);
                FILE_LOCAL::Put(mount->yawStates, i, 0);
            }
            // The two lists can differ in length when a bone is missing. With pitch found at
            // position 0 and yaw at 0 and 1, the sizes are 1 and 2 and the count is 2, so the
            // shorter list ends before the count. With no pairs this line is not reached, and the
            // count stays as ClearBoneLists left it.
            mount->count =
                static_cast<int32_t>(std::max(mount->pitchBones.size(), mount->yawBones.size()));
        }
        // Attach bones are not bound by the number of turning pairs. Each keeps its position from
        // the record, with -1 in any gap before it.
        for (size_t j = 0; j < record->attachBones.size(); ++j) {
            const int32_t bone = BoneOf(record->attachBones[j]);
            if (bone > 0) {
                FILE_LOCAL::Put(mount->attachBones, j, bone);
            }
        }
        const int32_t elevate = BoneOf(record->elevateBone);
        mount->elevateBone = elevate > 0 ? elevate : -1;
    }
}

// Gives each seat the bones its occupant looks from. Seats lacking a client side or properties are
// skipped.
void ClientVehicle::BindSeatViewBones() {
    Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr || GetMeshSequence(0).IsNull()) {
        return;
    }
    for (size_t s = 0; s < vehicle->GetSeatSlotCount(); ++s) {
        VehicleAvatarMountPoint* seat = vehicle->GetMountPoint(static_cast<int32_t>(s));
        ClientVehicleAvatarMountPoint* client = ClientVehicleAvatarMountPoint::Of(seat);
        if (client == nullptr || seat->GetProperties() == nullptr) {
            continue;
        }
        const VehicleAvatarMountPointProperties& props = *seat->GetProperties();
        const int32_t view = BoneOf(props.viewPointBone);
        // The root is accepted as a view bone. When the name is not found, the seat keeps the bone
        // it had.
        if (view >= 0) {
            client->viewBone = view;
        }
        if (contentname::IsGiven(props.alternateViewPointBone)) {
            const int32_t alternate = BoneOf(props.alternateViewPointBone);
            if (alternate >= 0) {
                client->alternateViewBone = alternate;
            }
        }
        if (IsVehicleKind9()) {
            const VehicleWeaponMountPoint* first = seat->GetFirstWeaponMountPoint();
            const GameObject* weapon = first != nullptr ? first->GetWeapon() : nullptr;
            const char* type = weapon != nullptr ? weapon->GetClassName().c_str() : "";
            // Worked out again at each rebind from the weapon that the seat's first mount holds at
            // that moment.
            client->alternateView =
                std::string(type) == "phalanx_avcombo" || std::string(type) == "phalanx_flakcombo";
        }
    }
}

// Hangs a weapon's meshes on its mount's bones. False means that a record or a bone list was
// lacking and nothing was attached. True means the attaching step was reached, even if there was
// no engine to shift or paint the meshes.
bool ClientVehicle::OnWeaponAttached(ClientGameObject& weapon) {
    Vehicle* vehicle = GetVehicle();
    GameObject* shared = weapon.GetGameObject();
    if (vehicle == nullptr || shared == nullptr || !shared->IsKindOf(ObjectClassId::Weapon)) {
        return false;
    }
    const VehicleWeaponMountPoint* mount = vehicle->FindWeaponMountOfWeapon(shared);
    const auto* mountRecord =
        mount != nullptr
            ? dynamic_cast<const ClientVehicleWeaponMountPointProperties*>(mount->GetProperties())
            : nullptr;
    const auto* weaponRecord = dynamic_cast<const ClientWeaponProperties*>(weapon.GetProperties());
    if (mountRecord == nullptr || weaponRecord == nullptr) {
        return false;
    }
    const auto* asWeapon = As<const Weapon>(shared);
    // Damage is read once per call, so the choice between intact and destroyed bone names holds
    // for all meshes attached here.
    const bool damaged =
        asWeapon != nullptr && asWeapon->IsComponentDamaged(FILE_LOCAL::kMountComponent);
    const std::vector<StringRef>& weaponBones = damaged
                                                    ? weaponRecord->destroyedWeaponAttachBoneNames
                                                    : weaponRecord->weaponAttachBoneNames;
    const std::vector<StringRef>& vehicleBones = mountRecord->attachBones;
    if (weaponBones.empty() || vehicleBones.empty()) {
        return false;
    }
    // The shortest of the three decides: a weapon with three meshes, two weapon bones and four
    // vehicle bones has two meshes attached.
    const size_t meshes =
        std::min({weapon.GetMeshSequenceCount(), weaponBones.size(), vehicleBones.size()});
    for (size_t i = 0; i < meshes; ++i) {
        // A blank name skips that mesh alone. The others keep their index, so each mesh stays
        // paired with its own bones.
        if (contentname::IsGiven(weaponBones[i])) {
            AttachChildObject(shared, vehicleBones[i], weaponBones[i], i);
        }
    }
    engine3d::Engine3d* engine = Engine();
    const E3DHandle main = GetMeshSequence(0);
    const E3DHandle weaponMain = weapon.GetMeshSequence(0);
    if (engine != nullptr && !main.IsNull() && !weaponMain.IsNull()) {
        Vector3d root;
        // Moves the weapon's first mesh by the opposite of the vehicle's root bone position,
        // cancelling that offset. A root at (0, 1.2, 0) gives (0, -1.2, 0).
        if (engine->GetSkeletonBonePos(main, 0, root)) {
            (void)engine->SetPos(weaponMain, Vector3d(-root.x, -root.y, -root.z));
        }
        if (GetGameObject()->GetEmpire() != FILE_LOCAL::kNoEmpire) {
            const StringRef empire = InternName(GetGameObject()->GetEmpireCode());
            // Runs over all of the weapon's meshes, including those beyond the number attached
            // above.
            for (size_t i = 0; i < weapon.GetMeshSequenceCount(); ++i) {
                (void)engine->SetSwapPackage(weapon.GetMeshSequence(i), empire, StringRef());
            }
        }
    }
    return true;
}

// Finds where a weapon sits from the bones that BindTurretBones stored, so it depends on that
// binding having run for the current mesh. Without a mount, an engine or a main mesh it returns
// false and leaves the position untouched.
bool ClientVehicle::GetWeaponMountPosition(const GameObject& weapon, Vector3d& position) const {
    const Vehicle* vehicle = GetVehicle();
    engine3d::Engine3d* engine = Engine();
    const E3DHandle main = GetMeshSequence(0);
    const ClientVehicleWeaponMountPoint* mount =
        vehicle != nullptr
            ? ClientVehicleWeaponMountPoint::Of(vehicle->FindWeaponMountOfWeapon(&weapon))
            : nullptr;
    if (mount == nullptr || engine == nullptr || main.IsNull()) {
        return false;
    }
    int32_t bone = 0;
    // Attach bones come before yaw bones, and gaps of -1 are passed over. Attach bones -1, 5 with
    // yaw bone 3 give 5; with no attach bones the answer is 3.
    for (const std::vector<int32_t>* list : {&mount->attachBones, &mount->yawBones}) {
        const auto found =
            std::find_if(list->begin(), list->end(), [](int32_t index) { return index > 0; });
        if (found != list->end()) {
            bone = *found;
            break;
        }
    }
    // If neither list held a usable bone, the index is still 0 and the root bone's position is
    // returned.
    return engine->GetBonePos(main, bone, position);
}

// Picks the first enabled weapon in the order the shared vehicle lists them for this occupant.
// Null covers an occupant without seat weapons as well as one whose weapons are all disabled, so
// callers cannot tell the two apart.
Weapon* ClientVehicle::GetSeatWeapon(const GameObject& occupant) const {
    const Vehicle* vehicle = GetVehicle();
    std::vector<GameObject*> weapons;
    if (vehicle == nullptr || !vehicle->GetSeatWeapons(&occupant, weapons)) {
        return nullptr;
    }
    for (GameObject* object : weapons) {
        Weapon* weapon = object != nullptr ? As<Weapon>(object) : nullptr;
        if (weapon != nullptr && weapon->TestState(Weapon::kStateEnabled)) {
            return weapon;
        }
    }
    return nullptr;
}
