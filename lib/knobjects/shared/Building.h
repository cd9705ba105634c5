#pragma once
#include <cstdint>

#include "knobjects/shared/MapObject.h"

class BuildingProperties;

// A building of the map: a facility, tower or other structure.
class Building : public MapObject {
public:
    static constexpr uint32_t kTypeId = 16;

    Building(BuildingProperties* properties, uint16_t guid);
    ~Building() override;
    bool IsKindOf(uint32_t typeId) const override;
};
