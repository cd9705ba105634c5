/*
 * Supplies the parts of the mount zones that need the full mount point types. Each IsPointFree
 * specialisation tells FindFreeMountPoint what an empty point looks like for its class, and a null
 * point never counts as free.
 */
#include "knobjects/shared/vehicles/MountZone.h"

#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"

MountZone::~MountZone() = default;

template <>
bool MountPointZone<VehicleAvatarMountPoint, VehicleMountZoneProperties>::IsPointFree(
    const VehicleAvatarMountPoint* point) {
    return point != nullptr && point->mOccupant == nullptr;
}

template <>
bool MountPointZone<VehicleCargoMountPoint, VehicleCargoMountZoneProperties>::IsPointFree(
    const VehicleCargoMountPoint* point) {
    return point != nullptr && point->mCargo == nullptr;
}

template <>
bool MountPointZone<VehicleEquipmentMountPoint, VehicleEquipmentMountZoneProperties>::IsPointFree(
    const VehicleEquipmentMountPoint* point) {
    // Equipment points compare their occupant with 0, where the other two kinds compare a pointer
    // with null.
    return point != nullptr && point->mOccupant == 0;
}

VehicleMountZone::~VehicleMountZone() = default;

bool VehicleMountZone::HasMountPointId(int32_t id) const {
    if (mMountPoints == nullptr) {
        return false;
    }
    for (const VehicleAvatarMountPoint* seat : *mMountPoints) {
        // Compares the seat's record number, not its slot in the vehicle.
        if (seat != nullptr && seat->GetId() == id) {
            return true;
        }
    }
    return false;
}

VehicleCargoMountZone::~VehicleCargoMountZone() = default;

VehicleEquipmentMountZone::~VehicleEquipmentMountZone() = default;

BuildingAvatarMountZone::~BuildingAvatarMountZone() = default;

const float* BuildingAvatarMountZone::GetLocation() const {
    // Static, so the returned pointer stays valid when there is no record.
    static const float kOrigin[3] = {0.0f, 0.0f, 0.0f};
    return mProperties != nullptr ? mProperties->location : kOrigin;
}
