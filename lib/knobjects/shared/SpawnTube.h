/*
 * Declares a MapObject subclass built from a SpawnTubeProperties record; it has no data fields of
 * its own and carries type id 71.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/MapObject.h"

class SpawnTubeProperties;

// A tube soldiers spawn from.
class SpawnTube : public MapObject {
public:
    static constexpr uint32_t kTypeId = 71;

    SpawnTube(SpawnTubeProperties* properties, uint16_t guid);
    ~SpawnTube() override;
    bool IsKindOf(uint32_t typeId) const override;
};
