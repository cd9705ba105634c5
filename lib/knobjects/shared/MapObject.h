/*
 * Puts type id 47 on top of GameObject, so that classes derived from it can be recognized as map
 * objects.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/GameObject.h"

class GameObjectProperties;

// An object placed by the map.
class MapObject : public GameObject {
public:
    static constexpr uint32_t kTypeId = 47;

    MapObject(GameObjectProperties* properties, uint16_t guid);
    ~MapObject() override;
    bool IsKindOf(uint32_t typeId) const override;
};
