/*
 * Builds this tool on Weapon; type tests accept its id or an id Weapon accepts.
 */
#include "knobjects/shared/Bank.h"

#include "knobjects/shared/WeaponProperties.h"

Bank::Bank(WeaponProperties* properties, uint16_t guid) : Weapon(properties, guid) {}

Bank::~Bank() = default;

bool Bank::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Weapon::IsKindOf(typeId);
}
