#include "knobjects/shared/weapons/BoomerTrigger.h"

#include "knobjects/shared/weapons/WeaponProperties.h"

BoomerTrigger::BoomerTrigger(WeaponProperties* properties, uint16_t guid)
    : Weapon(properties, guid) {}

BoomerTrigger::~BoomerTrigger() = default;

bool BoomerTrigger::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Weapon::IsKindOf(typeId);
}
