#include "knobjects/shared/weapons/Lazer.h"

#include "knobjects/shared/weapons/WeaponProperties.h"

Lazer::Lazer(WeaponProperties* properties, uint16_t guid) : Weapon(properties, guid) {}

Lazer::~Lazer() = default;

bool Lazer::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Weapon::IsKindOf(typeId);
}
