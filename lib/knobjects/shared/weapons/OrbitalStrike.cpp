#include "knobjects/shared/weapons/OrbitalStrike.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

OrbitalStrike::OrbitalStrike(GameObjectProperties* properties, uint16_t guid)
    : GameObject(properties, guid) {}

OrbitalStrike::~OrbitalStrike() = default;

bool OrbitalStrike::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}
