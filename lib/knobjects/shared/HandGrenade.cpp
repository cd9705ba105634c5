/*
 * Passes construction to Weapon and accepts class id 37 in addition to the kinds Weapon answers
 * to.
 */
#include "knobjects/shared/HandGrenade.h"

#include "knobjects/shared/WeaponProperties.h"

HandGrenade::HandGrenade(WeaponProperties* properties, uint16_t guid) : Weapon(properties, guid) {}

HandGrenade::~HandGrenade() = default;

bool HandGrenade::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Weapon::IsKindOf(typeId);
}

int32_t HandGrenade::GetShownQuantity() const {
    return GetAmmoCount(0);
}
