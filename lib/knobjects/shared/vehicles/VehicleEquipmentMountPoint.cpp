/*
 * Defines the mount point's virtual destructor, with the default behaviour.
 */
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"

VehicleEquipmentMountPoint::~VehicleEquipmentMountPoint() = default;
