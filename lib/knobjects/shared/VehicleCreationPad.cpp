#include "knobjects/shared/VehicleCreationPad.h"

#include "knobjects/shared/GameObjectProperties.h"

VehicleCreationPad::VehicleCreationPad(GameObjectProperties* properties, uint16_t guid)
    : MapObject(properties, guid) {}

VehicleCreationPad::~VehicleCreationPad() = default;

bool VehicleCreationPad::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
