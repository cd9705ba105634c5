/*
 * Hands the record and guid to the vehicle base, adding no state.
 */
#include "knobjects/shared/vehicles/HoverVehicle.h"

#include "knobjects/shared/vehicles/VehicleProperties.h"

HoverVehicle::HoverVehicle(VehicleProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

HoverVehicle::~HoverVehicle() = default;
