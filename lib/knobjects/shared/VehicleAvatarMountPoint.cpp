/*
 * Defines the seat's destructor, which deletes neither the record nor the occupant.
 */
#include "knobjects/shared/VehicleAvatarMountPoint.h"

VehicleAvatarMountPoint::~VehicleAvatarMountPoint() = default;
