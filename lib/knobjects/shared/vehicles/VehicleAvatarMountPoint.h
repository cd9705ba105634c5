#pragma once
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPointProperties.h"

class GameObject;
class VehicleWeaponMountPoint;

// A seat of a vehicle.  Holds its record (owned by the vehicle record, which
// outlives it) and links to the weapon mount points it operates and to the
// avatar sitting in it; it owns none of them.
class VehicleAvatarMountPoint {
public:
    explicit VehicleAvatarMountPoint(VehicleAvatarMountPointProperties* properties)
        : mProperties(properties) {}
    virtual ~VehicleAvatarMountPoint();
    VehicleAvatarMountPoint(const VehicleAvatarMountPoint&) = delete;
    VehicleAvatarMountPoint& operator=(const VehicleAvatarMountPoint&) = delete;

    VehicleAvatarMountPointProperties* GetProperties() const { return mProperties; }
    StringRef GetName() const;
    // The record's number, by which zones and lookups name the seat.
    int32_t GetId() const;
    bool IsDriverSeat() const;
    bool IsGunnerSeat() const;
    bool IsBomberSeat() const;
    // Exosuit types 0..4 by the record's armour set; any other type (5 is no
    // exosuit) is refused.
    bool AcceptsArmour(int32_t exosuitType) const;
    // Whether the two weapons' class names form a linked pair, in either order.
    bool IsWeaponLinkPair(const GameObject* a, const GameObject* b) const;

    size_t GetWeaponMountPointCount() const { return mWeaponMountPoints.size(); }
    VehicleWeaponMountPoint* GetFirstWeaponMountPoint() const;
    VehicleWeaponMountPoint* GetSecondWeaponMountPoint() const;
    const std::vector<VehicleWeaponMountPoint*>& GetWeaponMountPoints() const {
        return mWeaponMountPoints;
    }
    // Links both ways: the seat joins the mount point's seats, and the mount
    // point goes before the entries whose record numbers are not below its own.
    void AddWeaponMountPoint(VehicleWeaponMountPoint* mountPoint);
    // From the last linked mount point to the first: empties that mount
    // point's whole seat list and drops it from this seat.
    void ClearWeaponMountPoints();

    GameObject* GetOccupant() const { return mOccupant; }
    void SetOccupant(GameObject* occupant) { mOccupant = occupant; }
    bool IsOccupied() const { return mOccupant != nullptr; }

    uint32_t mFlags = 0;
    VehicleAvatarMountPointProperties* mProperties;
    std::vector<VehicleWeaponMountPoint*> mWeaponMountPoints;
    GameObject* mOccupant = nullptr;
    int32_t mSlotIndex = 0;
    int32_t mReserved1 = -1;
    int32_t mReserved2 = -1;
    // The client-side companion; the client seat points it at itself.
    void* mClientSeat = nullptr;
    int32_t mReserved3 = 0;
};
