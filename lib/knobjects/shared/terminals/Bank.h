#pragma once
#include <cstdint>
#include <string>

#include "knobjects/shared/weapons/Weapon.h"

class WeaponProperties;

// The armour repair tool: repairs others' armour in fire mode 0, its
// holder's in any other mode.
class Bank : public GameObjectKind<Weapon, ObjectClassId::Bank> {
public:
    using GameObjectKind::GameObjectKind;
    // The plain object's completion, as a map object has it.
    bool PostCreate() override { return GameObject::PostCreate(); }
    // Repairing oneself: while the holder's armour can be repaired.
    // Repairing another: a target of the holder's empire whose armour can be
    // repaired, within the tool's use radius of the holder.
    bool CanUse(GameObject* target, std::string& reason) const override;
};
