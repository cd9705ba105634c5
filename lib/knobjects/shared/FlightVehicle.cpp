/*
 * Adds one id to the vehicle kind test and gives record and guid to Vehicle unchanged.
 */
#include "knobjects/shared/FlightVehicle.h"

#include "knobjects/shared/VehicleProperties.h"

FlightVehicle::FlightVehicle(VehicleProperties* properties, uint16_t guid)
    : Vehicle(properties, guid) {}

FlightVehicle::~FlightVehicle() = default;

bool FlightVehicle::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Vehicle::IsKindOf(typeId);
}
