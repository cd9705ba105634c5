/*
 * Declares the vehicle class with id 32, whose constructor asks for a FrameVehicleProperties
 * record rather than any vehicle record.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/Vehicle.h"

class FrameVehicleProperties;

// A battle frame.
class FrameVehicle : public Vehicle {
public:
    static constexpr uint32_t kTypeId = 32;

    FrameVehicle(FrameVehicleProperties* properties, uint16_t guid);
    ~FrameVehicle() override;
    bool IsKindOf(uint32_t typeId) const override;
};
