// Children of a vehicle: occupants of its seats, mounted weapons, cargo and
// equipment, and their placement when the vehicle moves or turns.
#include <cstdint>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/math/Matrix.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {
// Mount lists and child slots share one numbering, so the same slot number serves whichever list
// fits the child's kind. Callers must expect null for a slot that has no such mount point.
template <class Point>
Point* SlotEntry(const OwningVector<Point>& list, uint32_t slot) {
    return list.at_or_null(slot);
}

bool IsEquipmentObject(const GameObject* object) {
    return object->IsKindOf(ObjectClassId::SpawnTube) ||
           object->IsKindOf(ObjectClassId::TeleportPad) ||
           object->IsKindOf(ObjectClassId::Terminal);
}

// The offset is given in the vehicle's own axes, so it is turned first and the position added
// after. If the rotation leaves (0, 5, 1) unchanged, a vehicle at (100, 50, 10) gives (100, 55,
// 11).
Vector3d OffsetFrom(const GameObject& vehicle, const float* offset) {
    Matrix rotation;
    const auto& angles = vehicle.GetOrientation();
    rotation.SetRotationAngles(angles[0], angles[1], angles[2]);
    return rotation.RotateVector(Vector3d(offset[0], offset[1], offset[2])) + vehicle.GetPosition();
}
}  // namespace FILE_LOCAL
}  // namespace

// Enters the child in the mount point for its kind, lets the base class take the slot, and sets
// controllers and the trunk once the base has made this vehicle the parent.
void Vehicle::AddChild(GameObject* child, uint32_t slot) {
    using FILE_LOCAL::SlotEntry;
    if (child == nullptr) {
        return;
    }
    VehicleAvatarMountPoint* seat = nullptr;
    GameObject* previousOccupant = nullptr;
    VehicleWeaponMountPoint* weaponMount = nullptr;
    if (child->IsKindOf(Avatar::kTypeId)) {
        seat = SlotEntry(mSeats, slot);
        if (seat != nullptr && seat->IsDriverSeat() && GetOwner() != child) {
            // The driver takes the vehicle over from its previous owner.
            if (GetOwner() != nullptr && GetOwner()->IsKindOf(Avatar::kTypeId)) {
                static_cast<Avatar*>(GetOwner())->SetControlledVehicle(nullptr);
            }
            static_cast<Avatar*>(child)->SetControlledVehicle(this);
        }
        if (seat != nullptr) {
            // Kept before it is overwritten, because UpdateSeatWeaponControllers needs the former
            // occupant to release him.
            previousOccupant = seat->mOccupant;
            seat->mOccupant = child;
            seat->mFlags &= ~1u;
            child->SetPosition(GetPosition());
        }
    } else if (child->IsKindOf(Weapon::kTypeId)) {
        weaponMount = SlotEntry(mWeaponMounts, slot);
        if (weaponMount != nullptr) {
            weaponMount->SetWeapon(child);
        }
    } else if (child->IsKindOf(Vehicle::kTypeId)) {
        if (VehicleCargoMountPoint* cargo = SlotEntry(mCargoMounts, slot)) {
            cargo->mCargo = static_cast<Vehicle*>(child);
        }
    } else if (FILE_LOCAL::IsEquipmentObject(child)) {
        if (VehicleEquipmentMountPoint* mount = SlotEntry(mEquipmentMounts, slot)) {
            // The mount point keeps the guid, with 0 for empty, while mEquipmentObjects keeps
            // pointers for SetEmpire to walk.
            mount->mOccupant = child->GetGuid();
        }
        if (child->IsKindOf(kEquipmentTypeId)) {
            mEquipmentObjects.push_back(child);
        }
    }
    GameObject::AddChild(child, slot);
    // PlaceChild looks the child up by slot, so the base must have stored it first.
    PlaceChild(slot);
    if (child->GetParent() != this) {
        return;  // the slot was refused
    }
    if (child->IsKindOf(kInventoryItemTypeId) && IsTrunkSlot(slot)) {
        mTrunk->Place(child, slot);
    } else if (weaponMount != nullptr && weaponMount->mWeapon == child) {
        // A seated soldier has first claim on the weapon; the vehicle controls it itself when the
        // mount has no occupant and turret AI is permitted.
        if (GameObject* occupant = weaponMount->GetFirstOccupant()) {
            child->SetController(occupant);
        } else if (TestPropertyFlag(VehicleProperties::kCanHaveTurretAi)) {
            child->SetController(this);
        }
    }
    if (seat != nullptr) {
        // A seated soldier has no controller; dropping the one the base gave
        // him before a driver takes the vehicle keeps the two from forming a
        // loop (driver controlled by the vehicle controlled by the driver).
        if (child->GetController() != nullptr) {
            child->SetController(nullptr);
        }
        // Runs after the reset above, since for a driver it can make the occupant the vehicle's
        // own controller.
        UpdateSeatWeaponControllers(seat, previousOccupant);
        WatchCarrier(child, true);
        if (child->HasCarriedBall()) {
            SetCarriedObject(static_cast<Avatar*>(child)->GetCarriedBall());
        }
    }
}

void Vehicle::RemoveChild(GameObject* child) {
    if (child == nullptr || child->GetParent() != this ||
        GetChildAt(child->GetSlotIndex()) != child) {
        GameObject::RemoveChild(child);  // logs the stray removal
        return;
    }
    if (mTrunk != nullptr && mTrunk->Contains(child)) {
        mTrunk->Remove(child);
    }
    GameObject::RemoveChild(child);
    if (child->IsKindOf(Avatar::kTypeId)) {
        WatchCarrier(child, false);
        child->PostEvent(21, 0, 0);
        if (child->HasCarriedBall()) {
            SetCarriedObject(nullptr);
        }
    }
    size_t seatCount = 0;
    // The count decides who can turn the vehicle neutral when its property flag asks for it. With
    // a single seat, leaving it is enough even if it is no driver seat; with a driver and a gunner
    // seat, the gunner's leaving changes nothing and the driver's does.
    for (VehicleAvatarMountPoint* seat : mSeats) {
        seatCount += seat != nullptr ? 1 : 0;
    }
    bool turnNeutral = false;
    VehicleAvatarMountPoint* vacated = nullptr;
    for (VehicleAvatarMountPoint* seat : mSeats) {
        if (seat == nullptr || seat->mOccupant != child) {
            continue;
        }
        seat->mOccupant = nullptr;
        vacated = seat;
        if (TestPropertyFlag(VehicleProperties::kNeutralWhenNotOccupied) &&
            (seat->IsDriverSeat() || seatCount == 1)) {
            turnNeutral = true;
        }
    }
    for (VehicleWeaponMountPoint* mount : mWeaponMounts) {
        if (mount == nullptr) {
            continue;
        }
        if (mount->mWeapon == child) {
            klog::Debug("Vehicle", "RemoveChild",
                        "Child weapon at address 0x%08X removed from weapon mount point %d",
                        static_cast<unsigned>(reinterpret_cast<uintptr_t>(child) & 0xFFFFFFFFu),
                        static_cast<int>(mount->mSlotIndex));
            mount->mWeapon = nullptr;
        } else if (mount->mWeapon != nullptr && mount->mWeapon->GetController() == child) {
            // Must come before UpdateSeatWeaponControllers below. That call may give the weapon to
            // the vehicle, after which this test would no longer match and the weapon would not be
            // told to stop firing; without turret AI it releases nothing, so the release has to
            // happen here.
            mount->mWeapon->SetController(nullptr);
            mount->mWeapon->SetWeaponsFiring(false);
        }
    }
    for (VehicleCargoMountPoint* mount : mCargoMounts) {
        if (mount != nullptr && mount->mCargo == child) {
            mount->mCargo = nullptr;
        }
    }
    for (VehicleEquipmentMountPoint* mount : mEquipmentMounts) {
        if (mount != nullptr && mount->mOccupant == child->GetGuid() &&
            FILE_LOCAL::IsEquipmentObject(child)) {
            mount->mOccupant = 0;
        }
    }
    // SetEmpire walks this list, so a removed child must not stay in it.
    std::erase(mEquipmentObjects, child);
    if (vacated != nullptr) {
        UpdateSeatWeaponControllers(vacated, child);
    }
    if (turnNeutral) {
        SetEmpire(kNeutralEmpire);
    }
}

// Expects seat->mOccupant to hold the new state already. An occupant gets every weapon of the
// seat; an empty seat gives them to the vehicle if turret AI applies, and otherwise leaves their
// controllers as they are.
void Vehicle::UpdateSeatWeaponControllers(VehicleAvatarMountPoint* seat, GameObject* previous) {
    GameObject* occupant = seat->mOccupant;
    bool turretAi = false;
    if (occupant == nullptr && TestPropertyFlag(VehicleProperties::kCanHaveTurretAi)) {
        GameObject* root = GetRootParent();
        // Turret AI needs a building at the root of the parents, so a vehicle with none above it
        // does not take over an empty seat's weapons.
        turretAi = root != nullptr && root != this && root->IsKindOf(Building::kTypeId);
    }
    for (VehicleWeaponMountPoint* mount : seat->mWeaponMountPoints) {
        if (mount == nullptr || mount->mWeapon == nullptr) {
            continue;
        }
        if (occupant != nullptr) {
            mount->mWeapon->SetController(occupant);
        } else if (turretAi) {
            mount->mWeapon->SetController(this);
        }
    }
    // A vehicle with a parent, such as one carried as cargo, keeps its controller whoever takes
    // the driver seat.
    if (seat->IsDriverSeat() && GetParent() == nullptr) {
        // Releases the former driver only if this vehicle still controls him, so a controller he
        // gained elsewhere stays.
        if (previous != nullptr && previous != occupant && previous->GetController() == this) {
            previous->SetController(nullptr);
        }
        SetController(occupant);
    }
}

// Turns the carrier's angles into those of cargo standing a quarter turn round, with 16384 units
// to the full turn. The first two angles trade places because a tilt along the carrier lies across
// such cargo: {100, 200, 1000} becomes {200, -100, 5096} for 4096 and {-200, 100, -3096} for
// -4096. The third angle is not wrapped here.
std::array<int32_t, 3> Vehicle::TurnForCargo(const std::array<int32_t, 3>& angles,
                                             int32_t quarterTurn) {
    if (quarterTurn == 4096) {
        return {angles[1], -angles[0], angles[2] + 4096};
    }
    if (quarterTurn == -4096) {
        return {-angles[1], angles[0], angles[2] - 4096};
    }
    return angles;
}

// Sets the position alone; SetOrientation deals with the angles. Occupants share the vehicle's own
// position, and a child that matches no branch stays where it is.
void Vehicle::PlaceChild(uint32_t slot) {
    using FILE_LOCAL::SlotEntry;
    GameObject* child = GetChildAt(slot);
    if (child == nullptr) {
        return;
    }
    if (child->IsKindOf(Avatar::kTypeId)) {
        child->SetPosition(GetPosition());
    } else if (child->IsKindOf(Vehicle::kTypeId)) {
        VehicleCargoMountPoint* cargo = SlotEntry(mCargoMounts, slot);
        // Cargo that is not yet mounted keeps its own position, so moving the carrier does not
        // pull it in.
        if (cargo != nullptr && cargo->mMountState == VehicleCargoMountPoint::kMounted &&
            cargo->mProperties != nullptr) {
            child->SetPosition(FILE_LOCAL::OffsetFrom(*this, cargo->mProperties->stopPointOffset));
        }
    } else if (FILE_LOCAL::IsEquipmentObject(child)) {
        VehicleEquipmentMountPoint* mount = SlotEntry(mEquipmentMounts, slot);
        if (mount != nullptr && mount->mProperties != nullptr) {
            child->SetPosition(FILE_LOCAL::OffsetFrom(*this, mount->mProperties->location));
        }
    }
}

void Vehicle::SetPosition(const Vector3d& position) {
    GameObject::SetPosition(position);
    // The first position set here is kept as the spawn position; the flag stops later moves from
    // overwriting it.
    if (!TestVehicleFlag(kVehicleFlagSpawnRecorded)) {
        mSpawnPosition = position;
        SetVehicleFlag(kVehicleFlagSpawnRecorded, true);
    }
    const uint32_t count = GetSlotCount();
    for (uint32_t slot = 0; slot < count; ++slot) {
        PlaceChild(slot);
    }
}

void Vehicle::SetOrientation(int32_t a, int32_t b, int32_t c) {
    using FILE_LOCAL::SlotEntry;
    // Stored first, because PlaceChild reads the vehicle's orientation back to turn the offsets.
    GameObject::SetOrientation(a, b, c);
    const uint32_t count = GetSlotCount();
    for (uint32_t slot = 0; slot < count; ++slot) {
        GameObject* child = GetChildAt(slot);
        if (child == nullptr) {
            continue;
        }
        if (child->IsKindOf(Avatar::kTypeId)) {
            // No PlaceChild here: an occupant sits at the vehicle's position, which a turn does
            // not move.
            child->SetOrientation(a, b, c);
        } else if (child->IsKindOf(Vehicle::kTypeId)) {
            VehicleCargoMountPoint* cargo = SlotEntry(mCargoMounts, slot);
            if (cargo != nullptr && cargo->mMountState == VehicleCargoMountPoint::kMounted) {
                const auto turned = TurnForCargo({a, b, c}, cargo->mQuarterTurn);
                child->SetOrientation(turned[0], turned[1], turned[2]);
                // The stop point swings round with the carrier, so the cargo moves as well as
                // turns.
                PlaceChild(slot);
            }
        } else if (FILE_LOCAL::IsEquipmentObject(child)) {
            child->SetOrientation(a, b, c);
            PlaceChild(slot);
        }
    }
}

void Vehicle::SetEmpire(int32_t empire) {
    if (empire == GetEmpire()) {
        return;
    }
    GameObject::SetEmpire(empire);
    for (GameObject* equipment : mEquipmentObjects) {
        equipment->SetEmpire(empire);
    }
}
