#include "knobjects/shared/items/Medkit.h"

#include "knobjects/shared/items/InventoryObjectProperties.h"

Medkit::Medkit(InventoryObjectProperties* properties, uint16_t guid)
    : InventoryObject(properties, guid) {}

Medkit::~Medkit() = default;

bool Medkit::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || InventoryObject::IsKindOf(typeId);
}
