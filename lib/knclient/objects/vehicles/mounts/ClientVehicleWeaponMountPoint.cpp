/*
 * Links the shared weapon mount to its client half and empties its bone data for a new resolve.
 */
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"

ClientVehicleWeaponMountPoint::ClientVehicleWeaponMountPoint(
    VehicleWeaponMountPointProperties* properties)
    : VehicleWeaponMountPoint(properties) {
    mClientMountPoint = this;
}

ClientVehicleWeaponMountPoint::~ClientVehicleWeaponMountPoint() {
    mClientMountPoint = nullptr;
}

void ClientVehicleWeaponMountPoint::ClearBoneLists() {
    attachBones.clear();
    pitchBones.clear();
    yawBones.clear();
    pitchStates.clear();
    yawStates.clear();
    // The count and the elevating bone return to their starting values too, so none outlives the
    // lists.
    count = 0;
    elevateBone = -1;
}
