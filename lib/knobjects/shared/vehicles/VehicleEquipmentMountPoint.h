#pragma once
#include <cstdint>

#include "knobjects/shared/vehicles/VehicleEquipmentMountPointProperties.h"

// The shared run-time equipment mount point of a vehicle.  It holds its
// record, which the vehicle record owns and outlives it.
class VehicleEquipmentMountPoint {
public:
    explicit VehicleEquipmentMountPoint(VehicleEquipmentMountPointProperties* properties)
        : mProperties(properties) {}
    virtual ~VehicleEquipmentMountPoint();
    VehicleEquipmentMountPoint(const VehicleEquipmentMountPoint&) = delete;
    VehicleEquipmentMountPoint& operator=(const VehicleEquipmentMountPoint&) = delete;

    VehicleEquipmentMountPointProperties* GetProperties() const { return mProperties; }

    VehicleEquipmentMountPointProperties* mProperties;
    // The client companion; the client subclass points it at itself.
    void* mClientMountPoint = nullptr;
    // The mount point's child slot in its vehicle, set by the vehicle.
    int32_t mSlotIndex = 0;
    // The occupant value; 0 while the point is free.
    uint32_t mOccupant = 0;
};
