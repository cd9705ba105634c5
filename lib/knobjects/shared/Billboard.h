/*
 * Declares a map object kind with its own type id, which type tests accept besides the MapObject
 * ids.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/MapObject.h"

class GameObjectProperties;

// A map-placed billboard.
class Billboard : public MapObject {
public:
    static constexpr uint32_t kTypeId = 13;

    Billboard(GameObjectProperties* properties, uint16_t guid);
    ~Billboard() override;
    bool IsKindOf(uint32_t typeId) const override;
};
