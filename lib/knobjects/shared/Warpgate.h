/*
 * Declares the MapObject kind with type id 84, built from a WarpgateProperties record and a guid.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/MapObject.h"

class WarpgateProperties;

// A warp gate between zones.
class Warpgate : public MapObject {
public:
    static constexpr uint32_t kTypeId = 84;

    Warpgate(WarpgateProperties* properties, uint16_t guid);
    ~Warpgate() override;
    bool IsKindOf(uint32_t typeId) const override;
};
