/*
 * Builds the recharge terminal on Terminal and answers type tests, first with its own id, then by
 * asking Terminal up the chain.
 */
#include "knobjects/shared/AncientWeaponRechargeTerminal.h"

#include "knobjects/shared/TerminalProperties.h"

AncientWeaponRechargeTerminal::AncientWeaponRechargeTerminal(TerminalProperties* properties,
                                                             uint16_t guid)
    : Terminal(properties, guid) {}

AncientWeaponRechargeTerminal::~AncientWeaponRechargeTerminal() = default;

bool AncientWeaponRechargeTerminal::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || Terminal::IsKindOf(typeId);
}
