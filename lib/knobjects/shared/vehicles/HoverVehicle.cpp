#include "knobjects/shared/vehicles/HoverVehicle.h"

#include "knobjects/shared/vehicles/VehicleProperties.h"

HoverVehicle::HoverVehicle(VehicleProperties* properties, uint16_t guid)
    : Vehicle(properties, guid) {}

HoverVehicle::~HoverVehicle() = default;

bool HoverVehicle::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Vehicle::IsKindOf(typeId);
}
