#pragma once
#include <cstdint>

#include "knobjects/shared/weapons/Weapon.h"

class WeaponProperties;

// The device that calls in uplink abilities.
class UplinkDevice : public GameObjectKind<Weapon, ObjectClassId::UplinkDevice> {
public:
    using GameObjectKind::GameObjectKind;
};
