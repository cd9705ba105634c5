/*
 * Builds the kit as a Weapon: record and guid pass straight to the Weapon constructor, and
 * IsKindOf adds id 62.
 */
#include "knobjects/shared/RemoteElectronicsKit.h"

#include "knobjects/shared/WeaponProperties.h"

RemoteElectronicsKit::RemoteElectronicsKit(WeaponProperties* properties, uint16_t guid)
    : Weapon(properties, guid) {}

RemoteElectronicsKit::~RemoteElectronicsKit() = default;

bool RemoteElectronicsKit::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Weapon::IsKindOf(typeId);
}
