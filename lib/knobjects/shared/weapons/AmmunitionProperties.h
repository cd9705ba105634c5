#pragma once
#include <cstdint>
#include <vector>

#include "knobjects/shared/items/InventoryObjectProperties.h"

// The property record of ammunition: the projectile types it fires, by
// projectile number, and two amounts (repair or drain, revive or discharge).
class AmmunitionProperties : public virtual InventoryObjectProperties {
public:
    AmmunitionProperties();
    ~AmmunitionProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    // The projectile type of a projectile number; entry 0 when the number is
    // out of range.
    StringRef GetProjectileType(uint32_t number) const;

    std::vector<StringRef> projectileTypes;  // at least one entry
    int32_t firstAmount = 0;                 // repairamount or drain_amount
    int32_t secondAmount = 0;                // reviveamount or discharge_amount
};
