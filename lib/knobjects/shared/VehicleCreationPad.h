/*
 * Declares the pad as a MapObject with its own type id, to which IsKindOf answers besides the
 * base's kinds.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/MapObject.h"

class GameObjectProperties;

// The pad where bought vehicles appear.
class VehicleCreationPad : public MapObject {
public:
    static constexpr uint32_t kTypeId = 81;

    VehicleCreationPad(GameObjectProperties* properties, uint16_t guid);
    ~VehicleCreationPad() override;
    bool IsKindOf(uint32_t typeId) const override;
};
