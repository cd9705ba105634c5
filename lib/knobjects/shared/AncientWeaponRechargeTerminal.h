/*
 * Declares a terminal kind that differs from Terminal only in its type id, which IsKindOf accepts
 * besides the base ids.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/Terminal.h"

class TerminalProperties;

// The terminal that recharges ancient weapons.
class AncientWeaponRechargeTerminal : public Terminal {
public:
    static constexpr uint32_t kTypeId = 3;

    AncientWeaponRechargeTerminal(TerminalProperties* properties, uint16_t guid);
    ~AncientWeaponRechargeTerminal() override;
    bool IsKindOf(uint32_t typeId) const override;
};
