/*
 * Declares a map object with its own type id, so that type tests can tell barriers from other map
 * objects.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/MapObject.h"

class GameObjectProperties;

// A map-placed barrier that animates.
class AnimatedBarrier : public MapObject {
public:
    static constexpr uint32_t kTypeId = 4;

    AnimatedBarrier(GameObjectProperties* properties, uint16_t guid);
    ~AnimatedBarrier() override;
    bool IsKindOf(uint32_t typeId) const override;
};
