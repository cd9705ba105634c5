#pragma once
#include <cstdint>

#include "knobjects/shared/weapons/Weapon.h"

class WeaponProperties;

// The trigger that sets off placed explosives.
class BoomerTrigger : public GameObjectKind<Weapon, ObjectClassId::BoomerTrigger> {
public:
    using GameObjectKind::GameObjectKind;
    // The plain object's completion: a trigger has no fire-mode set-up.
    bool PostCreate() override { return GameObject::PostCreate(); }

    // Kept for the client's trigger logic; the shared model leaves it alone.
    uint32_t GetTriggerValue() const { return mTriggerValue; }
    void SetTriggerValue(uint32_t value) { mTriggerValue = value; }

private:
    uint32_t mTriggerValue = 0;
};
