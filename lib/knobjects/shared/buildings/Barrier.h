#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// A map-placed barrier.
class Barrier : public MapObject {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::Barrier;

    Barrier(GameObjectProperties* properties, uint16_t guid);
    ~Barrier() override;
    bool IsKindOf(uint32_t typeId) const override;
    bool HasProjectileStick() const override { return false; }
    bool IsDamageableSelf() const override { return false; }
};
