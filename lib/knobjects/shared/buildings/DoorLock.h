#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// The lock beside a door: hacking it opens the door for everyone.
class DoorLock : public MapObject {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::DoorLock;

    DoorLock(GameObjectProperties* properties, uint16_t guid);
    ~DoorLock() override;
    bool IsKindOf(uint32_t typeId) const override;
    bool CanBeHacked() const override { return true; }
    bool IsDamageableSelf() const override { return false; }
};
