/*
 * Takes the shown count from fire mode 0 and the throw speeds from the weapon record, which may be
 * null; both speeds are then 0.
 */
#include "knobjects/shared/weapons/HandGrenade.h"

#include "knobjects/shared/weapons/WeaponProperties.h"

int32_t HandGrenade::GetShownQuantity() const {
    return GetAmmoCount(0);
}

float HandGrenade::GetMinimumVelocity() const {
    const WeaponProperties* record = GetWeaponProperties();
    return record != nullptr ? record->grenadeMinimumVelocity : 0.0f;
}

float HandGrenade::GetMaximumVelocity() const {
    const WeaponProperties* record = GetWeaponProperties();
    return record != nullptr ? record->grenadeMaximumVelocity : 0.0f;
}
