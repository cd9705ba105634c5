/*
 * Defines the virtual destructor, which frees neither the record nor the cargo.
 */
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"

VehicleCargoMountPoint::~VehicleCargoMountPoint() = default;
