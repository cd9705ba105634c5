/*
 * Hands the weapon record and guid to the Weapon-based kind, nothing more.
 */
#include "knobjects/shared/weapons/BoomerTrigger.h"

#include "knobjects/shared/weapons/WeaponProperties.h"

BoomerTrigger::BoomerTrigger(WeaponProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

BoomerTrigger::~BoomerTrigger() = default;
