/*
 * Defines the equipment mount point's destructor, which adds no cleanup code.
 */
#include "knobjects/shared/VehicleEquipmentMountPoint.h"

VehicleEquipmentMountPoint::~VehicleEquipmentMountPoint() = default;
