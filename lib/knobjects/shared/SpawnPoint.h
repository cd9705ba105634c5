#pragma once
#include <cstdint>

#include "knobjects/shared/MapObject.h"

class SpawnPointProperties;

// A point where soldiers or vehicles appear.  One class serves two class ids
// (player spawn points and other spawn points); it is a kind of the id it
// was created with.
class SpawnPoint : public MapObject {
public:
    static constexpr uint32_t kPlayerTypeId = 68;
    static constexpr uint32_t kTypeId = 69;

    SpawnPoint(SpawnPointProperties* properties, uint16_t guid);
    ~SpawnPoint() override;
    bool IsKindOf(uint32_t typeId) const override;
};
