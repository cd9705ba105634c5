/*
 * Puts type id 50 on top of MapObject, so a query for 47 holds for it too.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/MapObject.h"

class GameObjectProperties;

// A monolith of the map.
class Monolith : public MapObject {
public:
    static constexpr uint32_t kTypeId = 50;

    Monolith(GameObjectProperties* properties, uint16_t guid);
    ~Monolith() override;
    bool IsKindOf(uint32_t typeId) const override;
};
