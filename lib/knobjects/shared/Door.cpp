/*
 * Behaves as a map object that also answers to its own class id.
 */
#include "knobjects/shared/Door.h"

#include "knobjects/shared/GameObjectProperties.h"

Door::Door(GameObjectProperties* properties, uint16_t guid) : MapObject(properties, guid) {}

Door::~Door() = default;

bool Door::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
