#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// The lock beside a door: hacking it opens the door for everyone.
class DoorLock : public GameObjectKind<MapObject, ObjectClassId::DoorLock> {
public:
    using GameObjectKind::GameObjectKind;
    bool CanBeHacked() const override { return true; }
    bool IsDamageableSelf() const override { return false; }
};
