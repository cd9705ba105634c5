#pragma once
#include <cstdint>
#include <vector>

#include "knobjects/shared/VehicleAvatarMountPointProperties.h"

class GameObject;
class VehicleWeaponMountPoint;

// A vehicle seat at run time.  It holds its record (owned by the vehicle
// record, which outlives it) and the object sitting in it.
class VehicleAvatarMountPoint {
public:
  explicit VehicleAvatarMountPoint(
      VehicleAvatarMountPointProperties *properties)
      : mProperties(properties) {}
  virtual ~VehicleAvatarMountPoint();
  VehicleAvatarMountPoint(const VehicleAvatarMountPoint &) = delete;
  VehicleAvatarMountPoint &operator=(const VehicleAvatarMountPoint &) = delete;

  const StringRef &GetName() const { return mProperties->name; }
  bool IsDriverSeat() const {
    return HasSeatFlag(VehicleAvatarMountPointProperties::kIsDriver);
  }
  bool IsGunnerSeat() const {
    return HasSeatFlag(VehicleAvatarMountPointProperties::kIsGunner);
  }
  bool IsBomberSeat() const {
    return HasSeatFlag(VehicleAvatarMountPointProperties::kIsBomber);
  }
  // Armour types 0..4 by the record's valid armour set; any other type
  // (5, no suit, included) is refused.
  bool AcceptsArmour(int32_t type) const {
    return mProperties->AcceptsArmorType(type);
  }
  GameObject *GetOccupant() const { return mOccupant; }
  void SetOccupant(GameObject *occupant) { mOccupant = occupant; }

  uint32_t mFlags = 0;
  VehicleAvatarMountPointProperties *mProperties;
  std::vector<VehicleWeaponMountPoint *> mWeaponMountPoints;
  // The object in the seat; null while the seat is free.
  GameObject *mOccupant = nullptr;
  // The seat's child slot in its vehicle, given when the seat is made.
  int32_t mSlotIndex = 0;
  int32_t mReserved1 = -1;
  int32_t mReserved2 = -1;
  // The client companion; the client seat points it at itself.
  void *mClientSeat = nullptr;
  int32_t mReserved3 = 0;

private:
  bool HasSeatFlag(uint32_t bit) const {
    return mProperties->TestSeatFlag(bit);
  }
};
