/*
 * Hands the weapon record and guid to the Weapon-based kind, nothing more.
 */
#include "knobjects/shared/weapons/HeavyWeapon.h"

#include "knobjects/shared/weapons/WeaponProperties.h"

HeavyWeapon::HeavyWeapon(WeaponProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

HeavyWeapon::~HeavyWeapon() = default;
