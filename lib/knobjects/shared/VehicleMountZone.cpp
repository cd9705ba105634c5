/*
 * Keeps the list of seats of one mount zone and searches it for a free one. The list exists only
 * after Initialize succeeds; until then adding and clearing do nothing and the search finds no
 * seat.
 */
#include "knobjects/shared/VehicleMountZone.h"

#include <new>

#include "knobjects/shared/VehicleAvatarMountPoint.h"

VehicleMountZone::~VehicleMountZone() = default;

bool VehicleMountZone::Initialize() {
  // The nothrow form gives null instead of throwing, which the return value reports.
  mMountPoints.reset(new (std::nothrow)
                         std::vector<VehicleAvatarMountPoint *>());
  return mMountPoints != nullptr;
}

void VehicleMountZone::SetVehicle(GameObject *vehicle) { mOwner = vehicle; }

void VehicleMountZone::AddMountPoint(VehicleAvatarMountPoint *point) {
  if (mMountPoints != nullptr) {
    mMountPoints->push_back(point);
  }
}

void VehicleMountZone::ClearMountPoints() {
  if (mMountPoints != nullptr) {
    mMountPoints->clear();
  }
}

VehicleAvatarMountPoint *VehicleMountZone::FindFreeMountPoint() const {
  if (mMountPoints == nullptr) {
    return nullptr;
  }
  for (VehicleAvatarMountPoint *point : *mMountPoints) {
    if (point != nullptr && point->GetOccupant() == nullptr) {
      return point;
    }
  }
  return nullptr;
}
