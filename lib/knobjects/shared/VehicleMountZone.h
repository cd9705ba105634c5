#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "knobjects/shared/VehicleMountZoneProperties.h"

class GameObject;
class VehicleAvatarMountPoint;

// One mount zone of one vehicle at run time: the place beside the vehicle
// from which an avatar gets in, with the seats the zone leads to.  The
// vehicle makes one per mount zone record of its type; the mount code looks
// for a free seat through it.  The zone does not own its seats.
class VehicleMountZone {
public:
  explicit VehicleMountZone(VehicleMountZoneProperties *properties)
      : mProperties(properties) {}
  VehicleMountZone(const VehicleMountZone &) = delete;
  VehicleMountZone &operator=(const VehicleMountZone &) = delete;

  // Makes the empty seat list; false when it cannot be allocated.
  virtual bool Initialize();
  // Deletes the seat list, not the seats.
  virtual ~VehicleMountZone();
  virtual void SetVehicle(GameObject *vehicle);

  // Appends a seat; nothing before Initialize.
  void AddMountPoint(VehicleAvatarMountPoint *point);
  void ClearMountPoints();
  // The first seat, in list order, without occupant; null when all are taken.
  VehicleAvatarMountPoint *FindFreeMountPoint() const;
  size_t GetMountPointCount() const {
    return mMountPoints ? mMountPoints->size() : 0;
  }
  const StringRef &GetName() const { return mProperties->name; }
  GameObject *GetVehicle() const { return mOwner; }
  VehicleMountZoneProperties *GetProperties() const { return mProperties; }

  // The client companion; the client zone points it at itself.
  void *mClientZone = nullptr;
  VehicleMountZoneProperties *mProperties;
  GameObject *mOwner = nullptr;
  std::unique_ptr<std::vector<VehicleAvatarMountPoint *>> mMountPoints;
};
