/*
 * Answers type queries for id 53 and leaves other ids to Weapon, which also receives both
 * construction arguments.
 */
#include "knobjects/shared/NanoDispenser.h"

#include "knobjects/shared/WeaponProperties.h"

NanoDispenser::NanoDispenser(WeaponProperties* properties, uint16_t guid)
    : Weapon(properties, guid) {}

NanoDispenser::~NanoDispenser() = default;

bool NanoDispenser::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Weapon::IsKindOf(typeId);
}
