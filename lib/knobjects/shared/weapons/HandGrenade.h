#pragma once
#include <cstdint>

#include "knobjects/shared/weapons/Weapon.h"

class WeaponProperties;

// A stack of hand grenades: the stack is the count of rounds in its box.
class HandGrenade : public GameObjectKind<Weapon, ObjectClassId::HandGrenade> {
public:
    using GameObjectKind::GameObjectKind;
    // The rounds of fire mode 0.
    int32_t GetShownQuantity() const override;
    // The throw speeds of the weapon record, as stored (0 when the record
    // sets none, or without a record); a throw's speed lies between them.
    float GetMinimumVelocity() const;
    float GetMaximumVelocity() const;
};
