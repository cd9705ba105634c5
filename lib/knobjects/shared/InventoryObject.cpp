/*
 * Matches its own class id, then defers to GameObject; a subclass that chains to this test gets
 * both answers.
 */
#include "knobjects/shared/InventoryObject.h"

#include "knobjects/shared/InventoryObjectProperties.h"

InventoryObject::InventoryObject(InventoryObjectProperties* properties, uint16_t guid)
    : GameObject(properties, guid) {}

InventoryObject::~InventoryObject() = default;

bool InventoryObject::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || GameObject::IsKindOf(typeId);
}
