/*
 * Builds an InventoryObject whose IsKindOf accepts type id 86 and otherwise asks the base.
 */
#include "knobjects/shared/Weapon.h"

#include "knobjects/shared/WeaponProperties.h"

Weapon::Weapon(WeaponProperties* properties, uint16_t guid) : InventoryObject(properties, guid) {}

Weapon::~Weapon() = default;

bool Weapon::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || InventoryObject::IsKindOf(typeId);
}
