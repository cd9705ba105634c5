/*
 * Gives this weapon its own class id and adds no behaviour.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/weapons/Weapon.h"

class WeaponProperties;

// A targeting laser.
class Lazer : public GameObjectKind<Weapon, ObjectClassId::Lazer> {
public:
    using GameObjectKind::GameObjectKind;
};
