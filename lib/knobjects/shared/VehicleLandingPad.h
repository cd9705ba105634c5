/*
 * Declares a MapObject kind with type id 82, built from a property record and a guid given by the
 * caller.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/MapObject.h"

class GameObjectProperties;

// A landing pad of flying vehicles.
class VehicleLandingPad : public MapObject {
public:
    static constexpr uint32_t kTypeId = 82;

    VehicleLandingPad(GameObjectProperties* properties, uint16_t guid);
    ~VehicleLandingPad() override;
    bool IsKindOf(uint32_t typeId) const override;
};
