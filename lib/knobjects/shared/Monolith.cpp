/*
 * Answers type queries for id 50, then through MapObject for 47, and then for GameObject's ids.
 */
#include "knobjects/shared/Monolith.h"

#include "knobjects/shared/GameObjectProperties.h"

Monolith::Monolith(GameObjectProperties* properties, uint16_t guid) : MapObject(properties, guid) {}

Monolith::~Monolith() = default;

bool Monolith::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
