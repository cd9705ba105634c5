#include "knobjects/shared/VehicleLandingPad.h"

#include "knobjects/shared/GameObjectProperties.h"

VehicleLandingPad::VehicleLandingPad(GameObjectProperties* properties, uint16_t guid)
    : MapObject(properties, guid) {}

VehicleLandingPad::~VehicleLandingPad() = default;

bool VehicleLandingPad::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
