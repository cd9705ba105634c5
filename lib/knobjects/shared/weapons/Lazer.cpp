/*
 * Passes the weapon record and guid to the Weapon-based kind.
 */
#include "knobjects/shared/weapons/Lazer.h"

#include "knobjects/shared/weapons/WeaponProperties.h"

Lazer::Lazer(WeaponProperties* properties, uint16_t guid) : GameObjectKind(properties, guid) {}

Lazer::~Lazer() = default;
