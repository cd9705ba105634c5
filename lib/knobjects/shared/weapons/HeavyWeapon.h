#pragma once
#include <cstdint>

#include "knobjects/shared/weapons/Weapon.h"

class WeaponProperties;

// The weapon of a heavy exosuit.
class HeavyWeapon : public GameObjectKind<Weapon, ObjectClassId::HeavyWeapon> {
public:
    using GameObjectKind::GameObjectKind;
};
