#include "knobjects/shared/weapons/Boomer.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

Boomer::Boomer(GameObjectProperties* properties, uint16_t guid) : GameObject(properties, guid) {}

Boomer::~Boomer() = default;

bool Boomer::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}
