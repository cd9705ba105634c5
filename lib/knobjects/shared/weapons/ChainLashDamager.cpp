#include "knobjects/shared/weapons/ChainLashDamager.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

ChainLashDamager::ChainLashDamager(GameObjectProperties* properties, uint16_t guid)
    : GameObject(properties, guid) {}

ChainLashDamager::~ChainLashDamager() = default;

bool ChainLashDamager::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}
