/*
 * Answers type queries for id 47 and leaves other ids, and the construction arguments, to
 * GameObject.
 */
#include "knobjects/shared/MapObject.h"

#include "knobjects/shared/GameObjectProperties.h"

MapObject::MapObject(GameObjectProperties* properties, uint16_t guid)
    : GameObject(properties, guid) {}

MapObject::~MapObject() = default;

bool MapObject::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}
