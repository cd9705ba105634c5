/*
 * Defines the cargo mount point's destructor, which adds no cleanup code.
 */
#include "knobjects/shared/VehicleCargoMountPoint.h"

VehicleCargoMountPoint::~VehicleCargoMountPoint() = default;
