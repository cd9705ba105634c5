/*
 * Answers type queries for id 45 and leaves other ids to InventoryObject, which also receives both
 * construction arguments unchanged.
 */
#include "knobjects/shared/LockerContainer.h"

#include "knobjects/shared/InventoryObjectProperties.h"

LockerContainer::LockerContainer(InventoryObjectProperties* properties, uint16_t guid)
    : InventoryObject(properties, guid) {}

LockerContainer::~LockerContainer() = default;

bool LockerContainer::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || InventoryObject::IsKindOf(typeId);
}
