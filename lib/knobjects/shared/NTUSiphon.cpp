/*
 * Answers type queries for id 54 and leaves other ids, and the construction arguments, to Weapon.
 */
#include "knobjects/shared/NTUSiphon.h"

#include "knobjects/shared/WeaponProperties.h"

NTUSiphon::NTUSiphon(WeaponProperties* properties, uint16_t guid) : Weapon(properties, guid) {}

NTUSiphon::~NTUSiphon() = default;

bool NTUSiphon::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Weapon::IsKindOf(typeId);
}
