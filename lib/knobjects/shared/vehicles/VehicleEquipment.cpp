// A vehicle's trunk, its default guns and equipment, the object it carries,
// the router's teleport links, its events and the notices it hears about
// other objects.
#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/math/Matrix.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/zure/ZureModule.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleMessages.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/TurretWeaponNames.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {
// The kind of a carried ball: its record's ball type, 0 for anything else.
int32_t CarriedKind(const GameObject* object) {
    // Null, an object without a ball record, and a null record all end as 0, because dynamic_cast
    // of a null pointer gives null. Callers can therefore compare kinds without testing the
    // pointer first.
    if (object == nullptr) {
        return 0;
    }
    const auto* record = dynamic_cast<const BallProperties*>(object->GetProperties());
    return record != nullptr ? record->ballType : 0;
}

// The module type a carried zure module holds.
void LogDefaultChildFailure(const char* format, StringRef child, StringRef vehicle) {
    // The %s arguments must not be null, so a null string is logged as an empty one.
    klog::Debug("Vehicle", "CreateAnyDefaultChildren", format,
                child.c_str() != nullptr ? child.c_str() : "",
                vehicle.c_str() != nullptr ? vehicle.c_str() : "");
}
}  // namespace FILE_LOCAL
}  // namespace

// --- trunk ----------------------------------------------------------------------------------

bool Vehicle::MakeTrunk() {
    // ReleaseTrunk needs the old mTrunk to hand a manager's grid back, so it has to run before
    // mTrunk is overwritten below.
    ReleaseTrunk();
    GameObjectManager* manager = GetManager();
    InventoryGrid* grid = manager != nullptr ? manager->CreateInventoryGrid() : nullptr;
    if (grid == nullptr) {
        // A manager that keeps no grids of its own: the vehicle makes one.
        mOwnTrunk.reset(new (std::nothrow) InventoryGrid());
        grid = mOwnTrunk.get();
    }
    // The nothrow new yields null when memory runs out. mTrunk is still null then, which the other
    // trunk methods read as a vehicle without a trunk.
    if (grid == nullptr) {
        return false;
    }
    mTrunk = grid;
    // The first slot depends on the vehicle type, so trunk slots must be compared with the grid's
    // own GetFirstSlot and not with a constant. A vehicle without a record gets a grid of 0 by 0.
    const uint32_t first =
        mVehicleType == kVehicleOrbitalShuttle ? kShuttleTrunkFirstSlot : kTrunkFirstSlot;
    const uint32_t width = mVehicleProperties != nullptr ? mVehicleProperties->inventoryWidth : 0;
    const uint32_t height = mVehicleProperties != nullptr ? mVehicleProperties->inventoryHeight : 0;
    return mTrunk->Init(first, width, height);
}

// Gives the grid up the way it was obtained: one held by mOwnTrunk is deleted through it, any
// other goes back to the manager. mTrunk is cleared last because DestroyInventoryGrid takes it,
// and a second call then returns at once.
void Vehicle::ReleaseTrunk() {
    if (mTrunk == nullptr) {
        return;
    }
    if (mOwnTrunk != nullptr) {
        mOwnTrunk.reset();
    } else if (GetManager() != nullptr) {
        GetManager()->DestroyInventoryGrid(mTrunk);
    }
    mTrunk = nullptr;
}

bool Vehicle::IsTrunkSlot(uint32_t slot) const {
    if (mTrunk == nullptr) {
        return false;
    }
    // The range is half-open: with a first slot of 30 and an end slot of 54, slots 30 to 53 belong
    // to the trunk and 54 does not.
    return slot >= mTrunk->GetFirstSlot() && slot < mTrunk->GetEndSlot();
}

// Cuts the count at the trunk's first slot, so loops up to it never reach trunk items. With 60
// base slots and a trunk from 30 the result is 30; with 12 base slots it stays 12. Code that needs
// the trunk too must call GameObject::GetSlotCount, as CountTrunkAmmo and HasChildOfKind do.
uint32_t Vehicle::GetSlotCount() const {
    const uint32_t count = GameObject::GetSlotCount();
    return mTrunk != nullptr ? std::min(mTrunk->GetFirstSlot(), count) : count;
}

// Keeps the trunk grid and the child slots in step. The grid is asked first because it can refuse;
// the base class records the new slot only after the grid has agreed.
void Vehicle::ChangeChildSlotIndex(GameObject* child, uint32_t slot) {
    if (child == nullptr || child->GetParent() != this) {
        return;
    }
    if (mTrunk != nullptr && child->IsKindOf(kInventoryItemTypeId)) {
        if (IsTrunkSlot(slot)) {
            // An item already in the grid is moved, one that comes from a slot outside the trunk
            // is placed anew.
            const bool placed =
                mTrunk->Contains(child) ? mTrunk->Move(child, slot) : mTrunk->Place(child, slot);
            if (!placed) {
                return;  // the grid has no room there: the item stays
            }
        } else if (mTrunk->Contains(child)) {
            // The item leaves for a slot outside the trunk, so the grid must let go of it or would
            // go on listing it.
            mTrunk->Remove(child);
        }
    }
    GameObject::ChangeChildSlotIndex(child, slot);
}

int32_t Vehicle::CountTrunkAmmo(StringRef typeName) const {
    if (mTrunk == nullptr) {
        return 0;
    }
    int32_t rounds = 0;
    const uint32_t slots = static_cast<uint32_t>(GameObject::GetSlotCount());
    // Both limits matter: the child slots may end before the grid does, and the grid may end
    // before the child slots do.
    for (uint32_t slot = mTrunk->GetFirstSlot(); slot < slots && IsTrunkSlot(slot); ++slot) {
        const GameObject* child = GetChildAt(slot);
        // Rounds are summed by quantity, not by box: two matching boxes of 50 and 20 give 70.
        // Boxes with flag 8 set are left out.
        if (child != nullptr && child->IsKindOf(kAmmunitionTypeId) &&
            child->GetClassName() == typeName && !child->TestFlag(8)) {
            rounds += child->GetQuantity();
        }
    }
    return rounds;
}

// Searches depth first through the base slot count, so trunk items are included. A child that is
// itself a vehicle is searched in turn, down to vehicles carried inside it.
bool Vehicle::HasChildOfKind(uint32_t typeId, bool includeFlagged) const {
    const uint32_t slots = static_cast<uint32_t>(GameObject::GetSlotCount());
    for (uint32_t slot = 0; slot < slots; ++slot) {
        const GameObject* child = GetChildAt(slot);
        if (child == nullptr) {
            continue;
        }
        // Flag 13 rules out only the child itself. A flagged vehicle fails this test but its own
        // children are still searched below.
        if (child->IsKindOf(typeId) && (includeFlagged || !child->TestFlag(13))) {
            return true;
        }
        if (child->IsKindOf(kTypeId) &&
            static_cast<const Vehicle*>(child)->HasChildOfKind(typeId, includeFlagged)) {
            return true;
        }
    }
    return false;
}

// --- default children ---------------------------------------------------------------------

void Vehicle::Initialize() {
    if (gCreateDefaultVehicleChildren) {
        CreateDefaultChildren();
    }
}

// Returns an object that has no place in the vehicle yet, or null without a manager or a type
// name. The caller must add it as a child and check that it was taken.
GameObject* Vehicle::CreateDefaultChild(StringRef typeName) {
    GameObjectManager* manager = GetManager();
    if (manager == nullptr || typeName.c_str() == nullptr || typeName.c_str()[0] == '\0') {
        return nullptr;
    }
    if (GetGuid() != 0) {
        return manager->CreateGameObjectAt(typeName, Vector3d(0.0f, 0.0f, 0.0f), 0, 0, 0);
    }
    return manager->CreateGameObject(typeName, 0, 0);
}

// Fills the gun slots from the record first, then the equipment mounts. A child that can't be made
// or attached is logged and passed over, so the remaining ones are still created.
void Vehicle::CreateDefaultChildren() {
    using FILE_LOCAL::LogDefaultChildFailure;
    if (mVehicleProperties == nullptr) {
        return;
    }
    const VehicleProperties& record = *mVehicleProperties;
    for (size_t i = 0; i < record.weaponTypes.size(); ++i) {
        const StringRef gunType = record.weaponTypes[i];
        if (gunType.c_str() == nullptr || gunType.c_str()[0] == '\0') {
            continue;
        }
        // Gun types count from 0 and weapon mounts from 1, so type 0 looks for mount 1. Without a
        // mount the guns follow the seats: with 2 seats, type 1 goes to slot 3.
        const VehicleWeaponMountPoint* mount =
            mWeaponMounts.empty() ? nullptr : FindWeaponMountByIndex(static_cast<int32_t>(i) + 1);
        const uint32_t slot = mount != nullptr ? static_cast<uint32_t>(mount->mSlotIndex)
                                               : static_cast<uint32_t>(i + mSeats.size());
        GameObject* gun = CreateDefaultChild(gunType);
        if (gun != nullptr) {
            AddChild(gun, slot);
        }
        // The gun's parent shows whether AddChild took it; this also catches a slot that refused
        // the gun.
        if (gun == nullptr || gun->GetParent() != this) {
            LogDefaultChildFailure("Tried to add gun object %s to %s and failed!", gunType,
                                   GetClassName());
            continue;
        }
        // Takes the zero-based gun number, unlike the mount lookup above.
        gun->SetOrientation(0, 0, record.GetWeaponOrientation(static_cast<int32_t>(i)));
        if (gun->IsKindOf(Weapon::kTypeId)) {
            static_cast<Weapon*>(gun)->CreateStandardAmmo(false);
        }
    }
    for (VehicleEquipmentMountPoint* mount : mEquipmentMounts) {
        if (mount == nullptr || mount->mProperties == nullptr) {
            continue;
        }
        const VehicleEquipmentMountPointProperties& point = *mount->mProperties;
        // Points that deploy the vehicle or are marked for creation when needed stay empty here,
        // as do those that name no type.
        if (point.type.c_str() == nullptr || point.type.c_str()[0] == '\0' ||
            point.TestEquipmentFlag(VehicleEquipmentMountPointProperties::kDeploysTheVehicle) ||
            point.TestEquipmentFlag(VehicleEquipmentMountPointProperties::kCreateWhenNeeded)) {
            continue;
        }
        GameObject* equipment = CreateDefaultChild(point.type);
        if (equipment != nullptr) {
            AddChild(equipment, static_cast<uint32_t>(mount->mSlotIndex));
        }
        if (equipment == nullptr || equipment->GetParent() != this) {
            LogDefaultChildFailure("Tried to add equip object %s to %s and failed!", point.type,
                                   GetClassName());
        }
    }
}

// Lets code outside this source file use CarriedKind, which has internal linkage.
int32_t Vehicle::CarriedKindOf(const GameObject* object) {
    return FILE_LOCAL::CarriedKind(object);
}

// --- carried object --------------------------------------------------------------------------

int32_t Vehicle::GetCarriedBallType() const {
    return FILE_LOCAL::CarriedKind(mCarriedObject);
}

int32_t Vehicle::GetCarriedModuleType() const {
    return ZureModule::TypeOf(mCarriedObject);
}

// Stores the new object before it sends anything, so a receiver that asks for the carried object
// gets the new one.
void Vehicle::SetCarriedObject(GameObject* object) {
    using FILE_LOCAL::CarriedKind;
    if (object == mCarriedObject) {
        return;
    }
    GameObject* previous = mCarriedObject;
    mCarriedObject = object;
    // The message carries the old object's kind if there was one, else the new one's. Swapping
    // type 1 for type 2 reports 1; taking type 2 with empty hands reports 2.
    const int32_t kind = CarriedKind(previous != nullptr ? previous : object);
    GameObjectBallCarrierStateMessage message(this, static_cast<uint32_t>(kind));
    Deliver(message);
    // Both sides are tested so that gaining and losing a kind 3 object are each announced.
    if (CarriedKind(previous) == 3 || CarriedKind(object) == 3) {
        SendMessage(GameObject_ModuleCarrierChanged);
    }
}

// The notices asked for here arrive in NotifyObjectChanged, which passes the avatar's ball on to
// SetCarriedObject. Each call with on set needs its counterpart with the same avatar.
void Vehicle::WatchCarrier(GameObject* avatar, bool on) {
    if (avatar == nullptr) {
        return;
    }
    if (on) {
        avatar->AddObserver(this, GameObject_BallCarrierChanged);
    } else {
        avatar->RemoveObserver(this, GameObject_BallCarrierChanged);
    }
}

// --- teleport links ---------------------------------------------------------------------------

void Vehicle::ClearTeleportLinks() {
    SetTeleportLink(nullptr, 0);
    SetTeleportLink(nullptr, 1);
}

// State 0 takes the equipment and links down and kDeployed creates the equipment. In any other
// state nothing changes.
void Vehicle::UpdateTeleportation(int32_t deployState) {
    VehicleEquipmentMountPoint* mount = FindEquipmentMountByName("teleportation");
    // The name is compared again, ignoring case, so a mount with another name is never filled or
    // emptied here.
    if (mount == nullptr || mount->mProperties == nullptr ||
        mount->mProperties->name.c_str() == nullptr ||
        strcasecmp(mount->mProperties->name.c_str(), "teleportation") != 0) {
        return;
    }
    const uint32_t slot = static_cast<uint32_t>(mount->mSlotIndex);
    if (deployState == 0) {
        if (GameObject* equipment = GetChildAt(slot)) {
            // The link is cut while the equipment is still this vehicle's child.
            equipment->SetLinkedObject(nullptr);
            RemoveChild(equipment);
        }
        // Runs even when the slot was empty, so no link outlasts the undeployed state.
        ClearTeleportLinks();
    } else if (deployState == kDeployed && GetChildAt(slot) == nullptr && GetManager() != nullptr) {
        // The empty slot test above keeps a repeated kDeployed from making a second object. The
        // new one takes the vehicle's own position and angles.
        const auto& angles = GetOrientation();
        GameObject* equipment = GetManager()->CreateGameObjectAt(
            mount->mProperties->type, GetPosition(), angles[0], angles[1], angles[2]);
        if (equipment != nullptr) {
            AddChild(equipment, slot);
            equipment->SetActive(true);
        }
    }
}

// --- events and notices -------------------------------------------------------------------------

void Vehicle::HandleEvent(int32_t kind, int32_t a, int32_t b) {
    // Kind 6 puts this vehicle into a carrier: the low 16 bits of a name the carrier and b is the
    // slot, so a = 0x10005 looks up object 5. A negative b is refused, since the cast would turn
    // it into a huge slot number.
    if (kind == 6) {
        GameObjectManager* manager = GetManager();
        GameObject* carrier =
            manager != nullptr ? manager->GetObject(static_cast<uint16_t>(a & 0xFFFF)) : nullptr;
        if (carrier != nullptr && carrier != this && b >= 0) {
            carrier->AddChild(this, static_cast<uint32_t>(b));
        }
    } else if (kind == 7) {
        if (GameObject* parent = GetParent()) {
            parent->RemoveChild(this);
        }
    }
    // The base class gets every kind, and for 6 and 7 only after the parent has been dealt with.
    GameObject::HandleEvent(kind, a, b);
}

bool Vehicle::SetParent(GameObject* parent, uint32_t slot) {
    // Must be read before the base call, which replaces the parent.
    GameObject* oldParent = GetParent();
    if (!GameObject::SetParent(parent, slot)) {
        return false;
    }
    GameObjectManager* manager = GetManager();
    // A change of slot under the same parent keeps its observers; going on would remove and add
    // them for nothing.
    if (manager == nullptr || oldParent == parent) {
        return true;
    }
    // The codes removed here must match those added below, or the vehicle would still hear from a
    // building it has left.
    if (oldParent != nullptr && oldParent->IsKindOf(Building::kTypeId)) {
        manager->RemoveObjectObserver(this, oldParent, Building_HackStateChanged);
        manager->RemoveObjectObserver(this, oldParent, Building_PowerStateChanged);
    }
    if (parent != nullptr && parent->IsKindOf(Building::kTypeId)) {
        manager->AddObjectObserver(this, parent, Building_HackStateChanged);
        manager->AddObjectObserver(this, parent, Building_PowerStateChanged);
    }
    return true;
}

void Vehicle::NotifyObjectChanged(GameObjectMessage* message) {
    GameObject::NotifyObjectChanged(message);
    GameObject* subject = message->mSubject;
    // Notices about the vehicle itself go no further than the base class.
    if (subject == nullptr || subject == this) {
        return;
    }
    switch (message->mCode) {
        case GameObject_BallCarrierChanged:
            // The parent test ignores an avatar that is no longer aboard.
            if (subject->GetParent() == this && subject->IsKindOf(Avatar::kTypeId)) {
                SetCarriedObject(static_cast<Avatar*>(subject)->GetCarriedBall());
            }
            break;
        case Building_HackStateChanged:
            if (subject->IsKindOf(Building::kTypeId)) {
                // Capture and power are passed to SetDisabled as separate reasons, each set or
                // cleared by its own notice.
                SetDisabled(static_cast<Building*>(subject)->IsBeingCaptured(), kDisabledByCapture);
            }
            break;
        case Building_PowerStateChanged:
            if (subject->IsKindOf(Building::kTypeId)) {
                // Only power state 1 disables; every other state clears this reason.
                SetDisabled(static_cast<Building*>(subject)->GetPowerState() == 1,
                            kDisabledByPower);
            }
            break;
        case GameObject_Deleting:
            // Cleared directly, not through SetCarriedObject, which would read the record of the
            // object being deleted and send carrier messages.
            if (subject == mCarriedObject) {
                mCarriedObject = nullptr;
            }
            break;
        default:
            break;
    }
}

// --- weapons, destruction and what others see --------------------------------------------------

void Vehicle::SetWeaponsFiring(bool on) {
    for (VehicleWeaponMountPoint* mount : mWeaponMounts) {
        if (mount != nullptr && mount->mWeapon != nullptr) {
            mount->mWeapon->SetWeaponsFiring(on);
        }
    }
}

// Guns stop and links are cleared before the base class handles the destruction.
void Vehicle::OnDestroyed() {
    SetWeaponsFiring(false);
    ClearTeleportLinks();
    GameObject::OnDestroyed();
}

// A manned turret takes its centre from the first mount that holds a weapon; later mounts don't
// count. Other vehicles, and turrets without a weapon, use their position.
Vector3d Vehicle::GetSphereCenterVirtual() const {
    if (mVehicleType == kVehicleMannedTurret) {
        for (VehicleWeaponMountPoint* mount : mWeaponMounts) {
            if (mount == nullptr || mount->mWeapon == nullptr) {
                continue;
            }
            const Vector3d offset =
                mount->mWeapon->GetSphereCenterVirtual() - mount->mWeapon->GetPosition();
            Matrix rotation;
            const auto& angles = GetOrientation();
            rotation.SetRotationAngles(angles[0], angles[1], angles[2]);
            return rotation.RotateVector(Vector3d(-offset.x, -offset.y, -offset.z)) + GetPosition();
        }
    }
    return GetPosition();
}

// The alternate level needs the record's flag first, and then one of three conditions: a tank
// trap, a deployable vehicle that is fully deployed, or a cloak.
int32_t Vehicle::GetRadarStealthLevel() const {
    const GameObjectProperties& record = GetRecord();
    if (record.TestObjectFlag(GameObjectProperties::kHasAlternateRadarStealthLevel)) {
        const bool deployed =
            TestPropertyFlag(VehicleProperties::kCanVehicleBeDeployed) && mDeployState == kDeployed;
        if (mVehicleType == kVehicleTankTraps || deployed || IsCloaked()) {
            return record.alternateRadarStealthLevel;
        }
    }
    return record.radarStealthLevel;
}

// The first mounted weapon alone decides, by its class name; an unarmed turret gives false.
bool Vehicle::IsPhalanxTurret() const {
    if (mVehicleType != kVehicleMannedTurret) {
        return false;
    }
    for (VehicleWeaponMountPoint* mount : mWeaponMounts) {
        if (mount != nullptr && mount->mWeapon != nullptr) {
            return IsNamedTurretWeapon(mount->mWeapon->GetClassName());
        }
    }
    return false;
}
