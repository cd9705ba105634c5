/*
 * Derives straight from GameObject, whose kind test decides for every id other than 39.
 */
#include "knobjects/shared/HEMine.h"

#include "knobjects/shared/HEMineProperties.h"

HEMine::HEMine(HEMineProperties* properties, uint16_t guid) : GameObject(properties, guid) {}

HEMine::~HEMine() = default;

bool HEMine::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}
