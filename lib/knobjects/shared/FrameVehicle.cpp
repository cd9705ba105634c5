/*
 * Hands its more specific record to Vehicle as a base pointer, which needs the full record type
 * from the include.
 */
#include "knobjects/shared/FrameVehicle.h"

#include "knobjects/shared/FrameVehicleProperties.h"

FrameVehicle::FrameVehicle(FrameVehicleProperties* properties, uint16_t guid)
    : Vehicle(properties, guid) {}

FrameVehicle::~FrameVehicle() = default;

bool FrameVehicle::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Vehicle::IsKindOf(typeId);
}
