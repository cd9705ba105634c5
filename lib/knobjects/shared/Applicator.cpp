/*
 * Builds applicators on Weapon; a type test tries the applicator id first and then the ids Weapon
 * accepts.
 */
#include "knobjects/shared/Applicator.h"

#include "knobjects/shared/ApplicatorProperties.h"

Applicator::Applicator(ApplicatorProperties* properties, uint16_t guid)
    : Weapon(properties, guid) {}

Applicator::~Applicator() = default;

bool Applicator::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Weapon::IsKindOf(typeId);
}
