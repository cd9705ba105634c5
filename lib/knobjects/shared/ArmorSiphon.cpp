/*
 * Builds the siphon on Weapon; a type test tries its own id first and then the ids Weapon accepts.
 */
#include "knobjects/shared/ArmorSiphon.h"

#include "knobjects/shared/WeaponProperties.h"

ArmorSiphon::ArmorSiphon(WeaponProperties* properties, uint16_t guid) : Weapon(properties, guid) {}

ArmorSiphon::~ArmorSiphon() = default;

bool ArmorSiphon::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Weapon::IsKindOf(typeId);
}
