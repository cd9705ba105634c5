#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// A map-placed barrier.
class Barrier : public GameObjectKind<MapObject, ObjectClassId::Barrier> {
public:
    Barrier(GameObjectProperties* properties, uint16_t guid);
    ~Barrier() override;
    bool HasProjectileStick() const override { return false; }
    bool IsDamageableSelf() const override { return false; }
};
