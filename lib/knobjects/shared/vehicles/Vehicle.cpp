/*
 * Keeps a vehicle's state and owns its mount points and zones. BuildMountPoints makes these from
 * the property record, points first, and LinkMountPoints then joins them by record number: seats
 * to weapon mounts, and zones to the points they reach. Point lists are indexed by child slot and
 * may hold null entries, while zone lists have no gaps. Queries about a child start from its slot
 * index, find its mount point and go on to its weapons or role. Setters such as SetPowerState
 * store the new value before delivering the change message, so receivers read the current state.
 */
#include "knobjects/shared/vehicles/Vehicle.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/math/Matrix.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleMessages.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {
// Names compared by prefix: both lower-cased, the text cut to 20 characters.
bool NameStartsWith(StringRef name, const char* text) {
    if (text == nullptr || name.c_str() == nullptr) {
        return false;
    }
    // The text "gun" matches the name "Gunner1". An empty text has length 0 and matches every name
    // that is not null, and whatever follows the twentieth character of a longer text is ignored.
    const size_t length = std::min<size_t>(std::strlen(text), 20);
    return strncasecmp(name.c_str(), text, length) == 0 && std::strlen(name.c_str()) >= length;
}

template <class Point>
Point* EntryAt(const OwningVector<Point>& list, int64_t n) {
    // A negative position must be caught before the cast, which would turn it into a huge unsigned
    // one. Callers can therefore pass any index and test the result for null.
    return n >= 0 ? list.at_or_null(static_cast<size_t>(n)) : nullptr;
}

// Switches a mounted weapon to a fire mode.
void SetFireMode(GameObject& weapon, uint32_t mode) {
    // Anything on the mount that is not a Weapon is left alone; the cast below depends on this
    // check.
    if (weapon.IsKindOf(Weapon::kTypeId)) {
        static_cast<Weapon&>(weapon).SetFireMode(mode);
    }
}
}  // namespace FILE_LOCAL
}  // namespace

bool gCreateDefaultVehicleChildren = true;

// The type stays kVehicleOther until PostCreate derives it from the class name, so rules that
// depend on the type, such as the one in SetHealth, do not apply before then.
Vehicle::Vehicle(VehicleProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid),
      mVehicleProperties(properties),
      mVehicleType(kVehicleOther) {}

Vehicle::~Vehicle() {
    ClearTeleportLinks();
    ReleaseTrunk();
    DeleteMountPoints();
}

void Vehicle::DeleteMountPoints() {
    // The zones point at the mount points, so they go first.
    mMountZones.clear();
    mCargoZones.clear();
    mEquipmentZones.clear();
    // Seats keep plain pointers to weapon mounts, so they are destroyed before the mounts they
    // refer to.
    mSeats.clear();
    mWeaponMounts.clear();
    mCargoMounts.clear();
    mEquipmentMounts.clear();
}

bool Vehicle::TestPropertyFlag(uint32_t bit) const {
    // Without a record every property flag reads as off.
    return mVehicleProperties != nullptr && mVehicleProperties->TestVehicleFlag(bit);
}

void Vehicle::ResolveProperties() {
    GameObjectManager* manager = GetManager();
    if (manager == nullptr) {
        return;
    }
    // The record given to the constructor stays in place when the manager knows none for this
    // class name.
    if (VehicleProperties* record = manager->FindVehicleProperties(GetClassName())) {
        mVehicleProperties = record;
    }
}

bool Vehicle::PostCreate() {
    // A failed base step does not stop the work here: the type is set and the trunk made either
    // way, and the base result is returned at the end. A trunk that cannot be made fails the call
    // whatever the base reported.
    const bool base = GameObject::PostCreate();
    mVehicleType = VehicleTypeFromName(GetClassName());
    if (!MakeTrunk()) {
        return false;
    }
    return base;
}

// --- building from the record ------------------------------------------------------

// Which build option a kind of mount point or zone waits for.
enum class MountBuildNeeds { kAlways, kCargo, kEquipment };

// One row of the build table. The record list, the factory method and the destination are template
// arguments of the build function, so rows for different point and zone classes share one plain
// function pointer type and one loop can run them all.
struct Vehicle::MountBuildStep {
    MountBuildNeeds needs;
    // The zone kind's name in the failure line (unused for points).
    const char* label;
    void (*build)(Vehicle& vehicle, GameObjectManager& manager, uint32_t& index, const char* label);
};

// Each record's point is made and kept at the running index, which is also
// its child slot; a missing record or a refused point still uses up its index.
template <auto Records, auto Create, auto List>
void Vehicle::BuildPoints(Vehicle& vehicle, GameObjectManager& manager, uint32_t& index,
                          const char* /*label*/) {
    for (const auto& record : vehicle.mVehicleProperties->*Records) {
        if (auto point = record != nullptr ? (manager.*Create)(record.get()) : nullptr) {
            // The slot number is stored in the point before ownership moves to the list. If
            // AddToSlot refuses the point, it is destroyed there, and no line is logged.
            point->mSlotIndex = static_cast<int32_t>(index);
            AddToSlot(vehicle.*List, index, std::move(point));
        }
        ++index;
    }
}

// Each record's zone is made, initialised and kept; a zone that fails to
// initialise is dropped with a logged line naming its position.
template <auto Records, auto Create, auto Add>
void Vehicle::BuildZones(Vehicle& vehicle, GameObjectManager& manager, uint32_t& /*index*/,
                         const char* label) {
    int32_t position = 0;
    for (const auto& record : vehicle.mVehicleProperties->*Records) {
        auto zone = record != nullptr ? (manager.*Create)(record.get()) : nullptr;
        // The zone is handed over only after Initialize succeeds, since without its list it would
        // ignore every point added later. A null record or a factory that returns null is skipped
        // without a log line, but still counts in the position.
        if (zone != nullptr && (!zone->Initialize() || !(vehicle.*Add)(std::move(zone)))) {
            klog::Error("GameObjectManager", "CreateVehicle",
                        "%s %d failed to initialize for vehicle of class '%s'", label, position,
                        vehicle.GetClassName().c_str());
        }
        ++position;
    }
}

void Vehicle::BuildMountPoints(GameObjectManager& manager, bool withCargo, bool withEquipment) {
    if (mVehicleProperties == nullptr) {
        return;
    }
    using M = GameObjectManager;
    using P = VehicleProperties;
    using N = MountBuildNeeds;
    // Points before zones: the points' running index is their child slot.
    static constexpr MountBuildStep kSteps[] = {
        {N::kAlways, nullptr,
         &BuildPoints<&P::seats, &M::CreateVehicleAvatarMountPoint, &Vehicle::mSeats>},
        {N::kAlways, nullptr,
         &BuildPoints<&P::weaponMountPoints, &M::CreateVehicleWeaponMountPoint,
                      &Vehicle::mWeaponMounts>},
        {N::kCargo, nullptr,
         &BuildPoints<&P::cargoMountPoints, &M::CreateVehicleCargoMountPoint,
                      &Vehicle::mCargoMounts>},
        {N::kEquipment, nullptr,
         &BuildPoints<&P::equipmentMountPoints, &M::CreateVehicleEquipmentMountPoint,
                      &Vehicle::mEquipmentMounts>},
        {N::kAlways, "Mount zone",
         &BuildZones<&P::mountZones, &M::CreateVehicleMountZone, &Vehicle::AddMountZone>},
        {N::kCargo, "Cargo Mount zone",
         &BuildZones<&P::cargoMountZones, &M::CreateVehicleCargoMountZone, &Vehicle::AddCargoZone>},
        {N::kEquipment, "Equipment Mount zone",
         &BuildZones<&P::equipmentMountZones, &M::CreateVehicleEquipmentMountZone,
                     &Vehicle::AddEquipmentZone>},
    };
    // One index runs through all kinds of points. Two seats, three weapon mounts and one cargo
    // mount take slots 0 to 1, 2 to 4 and 5. A skipped kind uses up no slots, so without cargo the
    // equipment mounts would start at 5 in this example.
    uint32_t index = 0;
    for (const MountBuildStep& step : kSteps) {
        if ((step.needs == N::kCargo && !withCargo) ||
            (step.needs == N::kEquipment && !withEquipment)) {
            continue;
        }
        step.build(*this, manager, index, step.label);
    }
    // Linking has to wait until all points and zones exist, because it looks them up by number.
    LinkMountPoints();
}

// --- registration ---------------------------------------------------------------------

template <class Point>
bool Vehicle::AddToSlot(OwningVector<Point>& list, uint32_t slot, std::unique_ptr<Point> point) {
    // The limit is tested before the list grows, so a bad slot cannot cause a huge resize. The
    // point is taken by value, which means a refused one is destroyed when the call returns.
    if (point == nullptr || slot >= kMaxMountSlots) {
        return false;
    }
    if (list.size() <= slot) {
        // Slots below the new one are filled with null. The first weapon mount after two seats has
        // slot 2, so its list gets three entries of which the first two are null.
        list.resize(slot + 1);
    }
    // An occupied slot keeps its point; the new one is not swapped in.
    if (list[slot] != nullptr) {
        return false;
    }
    list.reset(slot, std::move(point));
    return true;
}

template <class Zone>
bool Vehicle::AddToZones(OwningVector<Zone>& list, std::unique_ptr<Zone> zone) {
    // Null zones are refused here, which is why loops over the zone lists use their entries
    // without a null test.
    if (zone == nullptr) {
        return false;
    }
    zone->SetOwner(this);
    list.push_back(std::move(zone));
    return true;
}

bool Vehicle::AddSeat(uint32_t slot, std::unique_ptr<VehicleAvatarMountPoint> seat) {
    return AddToSlot(mSeats, slot, std::move(seat));
}

bool Vehicle::AddWeaponMount(uint32_t slot, std::unique_ptr<VehicleWeaponMountPoint> mount) {
    return AddToSlot(mWeaponMounts, slot, std::move(mount));
}

bool Vehicle::AddCargoMount(uint32_t slot, std::unique_ptr<VehicleCargoMountPoint> mount) {
    return AddToSlot(mCargoMounts, slot, std::move(mount));
}

bool Vehicle::AddEquipmentMount(uint32_t slot, std::unique_ptr<VehicleEquipmentMountPoint> mount) {
    return AddToSlot(mEquipmentMounts, slot, std::move(mount));
}

bool Vehicle::AddMountZone(std::unique_ptr<VehicleMountZone> zone) {
    return AddToZones(mMountZones, std::move(zone));
}

bool Vehicle::AddCargoZone(std::unique_ptr<VehicleCargoMountZone> zone) {
    return AddToZones(mCargoZones, std::move(zone));
}

bool Vehicle::AddEquipmentZone(std::unique_ptr<VehicleEquipmentMountZone> zone) {
    return AddToZones(mEquipmentZones, std::move(zone));
}

// Rebuilds every link from the records. The old links are cleared first, so a second call does not
// add the same points twice. Numbers in a record that match no point are skipped, and when several
// points share a number the first in slot order is taken.
void Vehicle::LinkMountPoints() {
    for (VehicleAvatarMountPoint* seat : mSeats) {
        if (seat != nullptr) {
            seat->ClearWeaponMountPoints();
        }
    }
    for (VehicleAvatarMountPoint* seat : mSeats) {
        if (seat == nullptr || seat->mProperties == nullptr) {
            continue;
        }
        for (int32_t index : seat->mProperties->weaponMountPointIndexes) {
            if (VehicleWeaponMountPoint* mount = FindWeaponMountByIndex(index)) {
                seat->AddWeaponMountPoint(mount);
            }
        }
    }
    for (VehicleMountZone* zone : mMountZones) {
        zone->ClearMountPoints();
        // A zone without a record ends up with an empty list, not with its former points.
        if (zone->GetProperties() == nullptr) {
            continue;
        }
        for (int32_t id : zone->GetProperties()->mountPointIndexes) {
            if (VehicleAvatarMountPoint* seat = FindSeatById(id)) {
                zone->AddMountPoint(seat);
            }
        }
    }
    for (VehicleCargoMountZone* zone : mCargoZones) {
        zone->ClearMountPoints();
        if (zone->GetProperties() == nullptr) {
            continue;
        }
        for (int32_t id : zone->GetProperties()->cargoMountPointIndexes) {
            for (VehicleCargoMountPoint* mount : mCargoMounts) {
                if (mount != nullptr && mount->GetIndex() == id) {
                    zone->AddMountPoint(mount);
                    break;
                }
            }
        }
    }
    for (VehicleEquipmentMountZone* zone : mEquipmentZones) {
        zone->ClearMountPoints();
        if (zone->GetProperties() == nullptr) {
            continue;
        }
        for (int32_t id : zone->GetProperties()->equipmentMountPointIndexes) {
            for (VehicleEquipmentMountPoint* mount : mEquipmentMounts) {
                if (mount != nullptr && mount->mProperties != nullptr &&
                    mount->mProperties->number == id) {
                    zone->AddMountPoint(mount);
                    break;
                }
            }
        }
    }
}

// --- queries -----------------------------------------------------------------------------

VehicleAvatarMountPoint* Vehicle::GetMountPoint(int32_t n) const {
    return FILE_LOCAL::EntryAt(mSeats, n);
}

VehicleWeaponMountPoint* Vehicle::GetWeaponMountPoint(int32_t n) const {
    return FILE_LOCAL::EntryAt(mWeaponMounts, n);
}

VehicleCargoMountPoint* Vehicle::GetCargoMount(int32_t n) const {
    return FILE_LOCAL::EntryAt(mCargoMounts, n);
}

VehicleEquipmentMountPoint* Vehicle::GetEquipmentMount(int32_t n) const {
    return FILE_LOCAL::EntryAt(mEquipmentMounts, n);
}

VehicleAvatarMountPoint* Vehicle::GetMountPointOfChild(const GameObject* child) const {
    // The parent test matters because a slot index has meaning only within the child's own parent.
    // With points placed by BuildPoints a slot belongs to one kind, so a child on a weapon mount
    // finds no seat here.
    return (child != nullptr && child->GetParent() == this)
               ? FILE_LOCAL::EntryAt(mSeats, child->GetSlotIndex())
               : nullptr;
}

VehicleCargoMountPoint* Vehicle::GetCargoMountOfChild(const GameObject* child) const {
    return (child != nullptr && child->GetParent() == this)
               ? FILE_LOCAL::EntryAt(mCargoMounts, child->GetSlotIndex())
               : nullptr;
}

VehicleEquipmentMountPoint* Vehicle::GetEquipmentMountOfChild(const GameObject* child) const {
    return (child != nullptr && child->GetParent() == this)
               ? FILE_LOCAL::EntryAt(mEquipmentMounts, child->GetSlotIndex())
               : nullptr;
}

GameObject* Vehicle::GetSeatOccupant(int32_t n) const {
    VehicleAvatarMountPoint* seat = GetMountPoint(n);
    return seat != nullptr ? seat->mOccupant : nullptr;
}

VehicleCargoMountPointProperties* Vehicle::GetCargoMountProperties(int32_t n) const {
    VehicleCargoMountPoint* mount = GetCargoMount(n);
    return mount != nullptr ? mount->mProperties : nullptr;
}

VehicleAvatarMountPoint* Vehicle::FindMountPointByName(const char* text) const {
    for (VehicleAvatarMountPoint* seat : mSeats) {
        // The first match in slot order wins, so a short text such as "seat" finds the lowest seat
        // whose name begins that way.
        if (seat != nullptr && FILE_LOCAL::NameStartsWith(seat->GetName(), text)) {
            return seat;
        }
    }
    return nullptr;
}

VehicleCargoMountPoint* Vehicle::FindCargoMountByName(const char* text) const {
    for (VehicleCargoMountPoint* mount : mCargoMounts) {
        if (mount != nullptr && FILE_LOCAL::NameStartsWith(mount->GetName(), text)) {
            return mount;
        }
    }
    return nullptr;
}

VehicleEquipmentMountPoint* Vehicle::FindEquipmentMountByName(const char* text) const {
    for (VehicleEquipmentMountPoint* mount : mEquipmentMounts) {
        if (mount != nullptr && mount->mProperties != nullptr &&
            FILE_LOCAL::NameStartsWith(mount->mProperties->name, text)) {
            return mount;
        }
    }
    return nullptr;
}

// Searches by the mount's own GetIndex number, which is what a seat record lists.
// GetWeaponMountPoint takes the child slot instead, and the two numbers need not be equal.
VehicleWeaponMountPoint* Vehicle::FindWeaponMountByIndex(int32_t index) const {
    for (VehicleWeaponMountPoint* mount : mWeaponMounts) {
        if (mount != nullptr && mount->GetIndex() == index) {
            return mount;
        }
    }
    return nullptr;
}

VehicleWeaponMountPoint* Vehicle::FindWeaponMountOfWeapon(const GameObject* weapon) const {
    if (weapon == nullptr) {
        return nullptr;
    }
    for (VehicleWeaponMountPoint* mount : mWeaponMounts) {
        if (mount != nullptr && mount->mWeapon == weapon) {
            return mount;
        }
    }
    return nullptr;
}

VehicleAvatarMountPoint* Vehicle::FindSeatById(int32_t id) const {
    for (VehicleAvatarMountPoint* seat : mSeats) {
        if (seat != nullptr && seat->GetId() == id) {
            return seat;
        }
    }
    return nullptr;
}

// Appends to the list without clearing it, so weapons already in it stay. The result is true only
// if this call added at least one; a seat whose mounts are all empty gives false.
bool Vehicle::GetSeatWeapons(const GameObject* occupant, std::vector<GameObject*>& out) const {
    VehicleAvatarMountPoint* seat = GetMountPointOfChild(occupant);
    if (seat == nullptr) {
        return false;
    }
    bool any = false;
    for (VehicleWeaponMountPoint* mount : seat->mWeaponMountPoints) {
        if (mount != nullptr && mount->mWeapon != nullptr) {
            out.push_back(mount->mWeapon);
            any = true;
        }
    }
    return any;
}

GameObject* Vehicle::GetDriver() const {
    for (VehicleAvatarMountPoint* seat : mSeats) {
        // Empty driver seats are passed over, so with several driver seats the first occupied one
        // decides.
        if (seat != nullptr && seat->mOccupant != nullptr && seat->IsDriverSeat()) {
            return seat->mOccupant;
        }
    }
    return nullptr;
}

bool Vehicle::IsChildInDriverSeat(const GameObject* child) const {
    // A destroyed vehicle counts as having no child in the driver seat, even if the child is still
    // attached. IsChildInUsableSeat makes no such test.
    if (IsDestroyed()) {
        return false;
    }
    VehicleAvatarMountPoint* seat = GetMountPointOfChild(child);
    return seat != nullptr && seat->IsDriverSeat();
}

// Usable means a driver, gunner or bomber seat; a child in a seat with none of these roles gives
// false.
bool Vehicle::IsChildInUsableSeat(const GameObject* child) const {
    VehicleAvatarMountPoint* seat = GetMountPointOfChild(child);
    return seat != nullptr &&
           (seat->IsDriverSeat() || seat->IsGunnerSeat() || seat->IsBomberSeat());
}

VehicleMountZone* Vehicle::GetMountZone(int32_t n) const {
    return FILE_LOCAL::EntryAt(mMountZones, n);
}

VehicleCargoMountZone* Vehicle::GetCargoZone(int32_t n) const {
    return FILE_LOCAL::EntryAt(mCargoZones, n);
}

VehicleEquipmentMountZone* Vehicle::GetEquipmentZone(int32_t n) const {
    return FILE_LOCAL::EntryAt(mEquipmentZones, n);
}

VehicleMountZone* Vehicle::FindMountZoneById(int32_t id) const {
    for (VehicleMountZone* zone : mMountZones) {
        if (zone->GetId() == id) {
            return zone;
        }
    }
    return nullptr;
}

// Looks through seats, weapon mounts, cargo mounts and equipment mounts in that order, so a name
// used twice resolves to the earlier kind. Unlike the Find methods it compares whole names. No
// match returns -1 as unsigned, 0xFFFFFFFF, which callers must test before using it as a slot.
uint32_t Vehicle::GetSlotIndexByName(StringRef name) const {
    for (VehicleAvatarMountPoint* seat : mSeats) {
        if (seat != nullptr && seat->GetName() == name) {
            return static_cast<uint32_t>(seat->mSlotIndex);
        }
    }
    for (VehicleWeaponMountPoint* mount : mWeaponMounts) {
        if (mount != nullptr && mount->GetName() == name) {
            return static_cast<uint32_t>(mount->mSlotIndex);
        }
    }
    for (VehicleCargoMountPoint* mount : mCargoMounts) {
        if (mount != nullptr && mount->GetName() == name) {
            return static_cast<uint32_t>(mount->mSlotIndex);
        }
    }
    for (VehicleEquipmentMountPoint* mount : mEquipmentMounts) {
        if (mount != nullptr && mount->mProperties != nullptr && mount->mProperties->name == name) {
            return static_cast<uint32_t>(mount->mSlotIndex);
        }
    }
    return static_cast<uint32_t>(-1);
}

float Vehicle::GetMaxForwardSpeed() const {
    return mVehicleProperties != nullptr ? mVehicleProperties->maxForwardSpeed : 0.0f;
}

bool Vehicle::IsTurret() const {
    switch (mVehicleType) {
        case kVehicleMannedTurret:
        case kVehicleSpitfireTurret:
        case kVehicleZureSentryTurret:
        case kVehicleSpitfireAa:
        case kVehicleSpitfireCloaked:
            return true;
        default:
            return false;
    }
}

bool Vehicle::UsesAvatarCloaking() const {
    return TestPropertyFlag(VehicleProperties::kCloakUseAvatarCloaking);
}

// Tank traps report deployed whatever is stored. Other vehicles without the deploy property report
// 0, even if SetDeployState stored something else.
int32_t Vehicle::GetDeployState() const {
    if (mVehicleType == kVehicleTankTraps) {
        return kDeployed;
    }
    return TestPropertyFlag(VehicleProperties::kCanVehicleBeDeployed) ? mDeployState : 0;
}

int32_t Vehicle::GetPermission(int32_t kind) const {
    // Kinds 1 to 4 are stored at positions 0 to 3. Any other kind reads as 0.
    return (kind >= 1 && kind <= 4) ? mPermissions[static_cast<size_t>(kind - 1)] : 0;
}

int32_t Vehicle::GetSeatPermission(const VehicleAvatarMountPoint* seat) const {
    if (seat == nullptr) {
        return 0;
    }
    if (seat->IsDriverSeat()) {
        return GetPermission(kPermissionDriver);
    }
    // Bombers share the gunner permission, and a seat with no special role falls through to the
    // passenger one.
    if (seat->IsGunnerSeat() || seat->IsBomberSeat()) {
        return GetPermission(kPermissionGunner);
    }
    return GetPermission(kPermissionPassenger);
}

bool Vehicle::HasTrunk() const {
    // Both sides of the grid must be non-zero; a width of 5 with a height of 0 means no trunk.
    return mVehicleProperties != nullptr && mVehicleProperties->inventoryWidth != 0 &&
           mVehicleProperties->inventoryHeight != 0;
}

bool Vehicle::GetTrunkDistance(const Vector3d& point, float& distance) const {
    if (!HasTrunk()) {
        // The largest float makes a missing trunk lose any nearest-distance comparison, even if
        // the caller ignores the result.
        distance = 3.4028235e38f;
        return false;
    }
    Matrix rotation;
    rotation.SetRotationAngles(GetOrientation()[0], GetOrientation()[1], GetOrientation()[2]);
    const float* location = mVehicleProperties->trunkLocation;
    // The record gives the trunk relative to the vehicle, so the offset is turned by the
    // orientation first and moved by the position afterwards. The other order would swing the
    // position around the world origin.
    const Vector3d trunk =
        rotation.RotateVector(Vector3d(location[0], location[1], location[2])) + GetPosition();
    const Vector3d delta = trunk - point;
    distance = std::sqrt(delta.Dot(delta));
    return true;
}

float Vehicle::GetMaxResourceLevel() const {
    return mVehicleProperties != nullptr ? mVehicleProperties->maxResourceLevel : 0.0f;
}

// --- object -------------------------------------------------------------------------------

void Vehicle::SetHealth(float health) {
    // The orbital shuttle keeps its health: every change is dropped here, including one read from
    // a stream.
    if (mVehicleType == kVehicleOrbitalShuttle) {
        return;
    }
    GameObject::SetHealth(health);
}

float Vehicle::GetMaxHealth() const {
    // The bonus is a fraction of the base value: 0.25 on a base of 2000 gives 2500.
    return (1.0f + mMaxHealthBonus) * GameObject::GetMaxHealth();
}

bool Vehicle::CanBeHacked() const {
    return GetRecord().TestObjectFlag(15);
}

bool Vehicle::NeedsRepair() const {
    // The small margin keeps rounding from asking for repair. Health above the maximum gives a
    // negative difference and needs none.
    return GetMaxHealth() - GetHealth() > 0.0001f;
}

int32_t Vehicle::GetDamageType() const {
    return TestVehicleFlag(kVehicleFlagDamageType4) ? 4 : GameObject::GetDamageType();
}

bool Vehicle::IsAncientTechnology() const {
    return TestPropertyFlag(VehicleProperties::kAncientVehicle);
}

bool Vehicle::AllowsKind(int32_t kind) const {
    // Only kind 6 depends on the record; every other kind is allowed.
    return kind != 6 || TestPropertyFlag(VehicleProperties::kCanBeInfectedWithControlVirus);
}

// --- setters -------------------------------------------------------------------------------

void Vehicle::SetVehicleFlag(uint32_t bit, bool on) {
    // Changes the bit without a message. SetFlag1, SetFlag2 and SetFlag4 wrap it with a comparison
    // and a notice. The bit must be below 32, as a larger shift is undefined.
    mVehicleFlags = on ? (mVehicleFlags | (1u << bit)) : (mVehicleFlags & ~(1u << bit));
}

void Vehicle::SetDeployState(int32_t state) {
    if (state == mDeployState) {
        return;
    }
    // The message is built while mDeployState still holds the old state, then delivered after the
    // new one is stored, so a receiver gets both states and can also query the vehicle.
    VehicleDeployStateChangedMessage message(this, state, mDeployState);
    mDeployState = state;
    Deliver(message);
    if (mVehicleType == kVehicleSwitchblade) {
        for (VehicleWeaponMountPoint* mount : mWeaponMounts) {
            if (mount != nullptr && mount->mWeapon != nullptr) {
                // Every state other than kDeployed, in-between ones included, puts the weapons in
                // fire mode 0.
                FILE_LOCAL::SetFireMode(*mount->mWeapon, state == kDeployed ? 1u : 0u);
            }
        }
    }
}

void Vehicle::SetPowerState(int32_t state) {
    if (state == mPowerState) {
        return;
    }
    VehiclePowerStateChangedMessage message(this, state, mPowerState);
    mPowerState = state;
    // mPowered is derived from the state and must change with it, before receivers are told.
    mPowered = state != kPowerStateOff;
    Deliver(message);
}

void Vehicle::SetSteeringInput(float value) {
    // The previous input moves along on every call, even with an equal value; setting 0.5 twice
    // leaves both at 0.5.
    mPreviousSteeringInput = mSteeringInput;
    mSteeringInput = value;
}

void Vehicle::SetDriveFlag(uint32_t bit, bool on) {
    // Only bits 0 to 5 exist; others are ignored.
    if (bit >= 6) {
        return;
    }
    mDriveFlags = on ? (mDriveFlags | (1u << bit)) : (mDriveFlags & ~(1u << bit));
}

void Vehicle::SetDamageLevel(int32_t level) {
    // Levels outside the range are pulled to its ends: 7 becomes 4 and -1 becomes 0.
    mDamageLevel = std::clamp(level, 0, 4);
}

bool Vehicle::WasSideHit(int32_t side) const {
    return side >= 0 && side < 4 && ((mHitSides >> side) & 1u) != 0;
}

void Vehicle::SetSideHit(int32_t side, bool on) {
    if (side < 0 || side >= 4) {
        return;
    }
    const uint32_t bit = 1u << side;
    mHitSides = on ? (mHitSides | bit) : (mHitSides & ~bit);
}

// There is no comparison, so every call sends the message. Current health is not rescaled, which
// means a higher bonus can make a vehicle at full health need repair.
void Vehicle::SetMaxHealthBonus(float bonus) {
    mMaxHealthBonus = bonus;
    VehicleMaxHealthBonusChangedMessage message(this, bonus);
    Deliver(message);
}

void Vehicle::SetPermission(int32_t value, int32_t kind) {
    if (kind == kPermissionAll) {
        for (int32_t k = kPermissionDriver; k <= kPermissionTrunk; ++k) {
            // The call repeats itself for each kind, so setting all of them sends one message per
            // kind that really changes.
            SetPermission(value, k);
        }
        return;
    }
    if (kind < kPermissionDriver || kind > kPermissionTrunk) {
        return;
    }
    int32_t& stored = mPermissions[static_cast<size_t>(kind - 1)];
    if (stored == value) {
        return;
    }
    stored = value;
    // The codes are in the order of the kinds, matching the stored permissions: kind 3 uses
    // position 2.
    static constexpr uint32_t kCodes[4] = {Vehicle_Permission1Changed, Vehicle_Permission2Changed,
                                           Vehicle_Permission3Changed, Vehicle_Permission4Changed};
    SendMessage(kCodes[kind - 1]);
}

void Vehicle::SetOwner(GameObject* owner) {
    if (owner == GetOwner()) {
        return;
    }
    GameObject::SetOwner(owner);
    // Losing the owner resets all permissions, so that settings of the former owner do not outlive
    // the ownership. A change from one owner to another leaves them as they are.
    if (GetOwner() == nullptr) {
        SetPermission(kSameEmpire, kPermissionAll);
    }
}

void Vehicle::SetFlag1(bool on) {
    if (TestVehicleFlag(kVehicleFlag1) == on) {
        return;
    }
    SetVehicleFlag(kVehicleFlag1, on);
    SendMessage(Vehicle_Flag1Changed);
}

void Vehicle::SetFlag2(bool on) {
    if (TestVehicleFlag(kVehicleFlag2) == on) {
        return;
    }
    SetVehicleFlag(kVehicleFlag2, on);
    // Teleport links are dropped whether the flag goes on or off, and before the message is sent.
    ClearTeleportLinks();
    SendMessage(Vehicle_Flag2Changed);
}

void Vehicle::SetFlag4(bool on) {
    if (TestVehicleFlag(kVehicleFlag4) == on) {
        return;
    }
    SetVehicleFlag(kVehicleFlag4, on);
    SendMessage(Vehicle_Flag4Changed);
}

void Vehicle::SetResourceLevel(float level) {
    const float maximum = GetMaxResourceLevel();
    // Clamps to the range from 0 to the maximum. The outer max is applied last, so the level
    // cannot fall below 0 even if the maximum were negative.
    level = std::max(0.0f, std::min(level, maximum));
    if (level != mResourceLevel) {
        if (level == 0.0f) {
            SendMessage(Vehicle_ResourceEmpty);
        } else if (level == maximum) {
            SendMessage(Vehicle_ResourceFull);
        }
        mResourceLevel = level;
        SendMessage(Vehicle_ResourceLevelChanged);
    }
    // Without a positive maximum there is nothing to divide by, and the step keeps its last value.
    if (maximum <= 0.0f) {
        return;
    }
    const float tenths = mResourceLevel / maximum * 10.0f;
    // Steps run from 0 to 10. With a maximum of 200, a level of 150 gives 7.5 and so step 7, while
    // a level of 5 gives 0.25 and is raised to step 1. Step 0 thus means truly empty. This runs
    // even when the level is unchanged, so the step also follows a changed maximum.
    const int32_t step = (tenths > 0.0f && tenths < 1.0f) ? 1 : static_cast<int32_t>(tenths);
    SetResourceStep(step);
}

void Vehicle::SetResourceStep(int32_t step) {
    if (step == mResourceStep) {
        return;
    }
    mResourceStep = step;
    SendMessage(Vehicle_ResourceStepChanged);
}

float Vehicle::GetCapacitorMax() const {
    return mVehicleProperties != nullptr ? mVehicleProperties->capacitorMax : 0.0f;
}

void Vehicle::SetAuxValue(float value) {
    // The comparison is exact, so even a tiny difference is stored and announced.
    if (value == mAuxValue) {
        return;
    }
    mAuxValue = value;
    SendMessage(Vehicle_AuxValueChanged);
}
