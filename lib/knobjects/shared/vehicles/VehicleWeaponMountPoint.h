#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPointProperties.h"

class GameObject;
class VehicleAvatarMountPoint;

// A weapon mount point of a vehicle: its record, the weapon mounted on it
// and the seats that operate it (linked, not owned).
class VehicleWeaponMountPoint {
public:
    // Angles count 1/16384 of a turn.
    static constexpr int32_t kFullTurn = 16384;

    explicit VehicleWeaponMountPoint(VehicleWeaponMountPointProperties* properties);
    virtual ~VehicleWeaponMountPoint();
    VehicleWeaponMountPoint(const VehicleWeaponMountPoint&) = delete;
    VehicleWeaponMountPoint& operator=(const VehicleWeaponMountPoint&) = delete;

    VehicleWeaponMountPointProperties* GetProperties() const { return mProperties; }
    StringRef GetName() const;
    // The record's number, by which seats name the mount point.
    int32_t GetIndex() const;
    const std::vector<StringRef>& GetMountableTypes() const;
    void SetWeapon(GameObject* weapon) { mWeapon = weapon; }
    GameObject* GetWeapon() const { return mWeapon; }
    // The first two angles as given; the third brought into 0..16383 for
    // every value from -16384 upwards.
    void SetAimAngles(int32_t a, int32_t b, int32_t c);
    const std::array<int32_t, 3>& GetAimAngles() const { return mAimAngles; }
    // The occupant of the first linked seat that has one.
    GameObject* GetFirstOccupant() const;

    VehicleWeaponMountPointProperties* mProperties;
    std::array<int32_t, 3> mAimAngles{0, 0, 0};
    GameObject* mWeapon = nullptr;
    std::vector<VehicleAvatarMountPoint*> mSeats;
    int32_t mSlotIndex = 0;
    // The client companion; the client mount point points it at itself.
    void* mClientMountPoint = nullptr;
};
