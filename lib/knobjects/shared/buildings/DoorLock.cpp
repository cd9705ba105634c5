#include "knobjects/shared/buildings/DoorLock.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

DoorLock::DoorLock(GameObjectProperties* properties, uint16_t guid) : MapObject(properties, guid) {}

DoorLock::~DoorLock() = default;

bool DoorLock::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
