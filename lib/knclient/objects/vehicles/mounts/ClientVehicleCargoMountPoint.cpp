/*
 * Links the shared cargo mount to its client half and compares the door's session angle with the
 * start angle of the client record.
 */
#include "knclient/objects/vehicles/mounts/ClientVehicleCargoMountPoint.h"

#include <cmath>

#include "knclient/properties/ClientVehicleMountPointProperties.h"

ClientVehicleCargoMountPoint::ClientVehicleCargoMountPoint(
    VehicleCargoMountPointProperties* properties)
    : VehicleCargoMountPoint(properties) {
    mClientMountPoint = this;
}

ClientVehicleCargoMountPoint::~ClientVehicleCargoMountPoint() {
    // Makes Of return null for this mount while the base destructor runs, when the client half is
    // already gone.
    mClientMountPoint = nullptr;
}

bool ClientVehicleCargoMountPoint::IsDoorAtStartAngle() const {
    const auto* record = dynamic_cast<const ClientVehicleCargoMountPointProperties*>(mProperties);
    if (record == nullptr) {
        return false;
    }
    // Both are whole angle units, so the small tolerance passes only equality.
    return std::fabs(float(mSession.angle) - float(record->startAngle)) <= 0.01f;
}
