#include "knobjects/shared/weapons/HeavyWeapon.h"

#include "knobjects/shared/weapons/WeaponProperties.h"

HeavyWeapon::HeavyWeapon(WeaponProperties* properties, uint16_t guid) : Weapon(properties, guid) {}

HeavyWeapon::~HeavyWeapon() = default;

bool HeavyWeapon::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Weapon::IsKindOf(typeId);
}
