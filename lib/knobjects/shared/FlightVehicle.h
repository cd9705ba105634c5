/*
 * Declares a vehicle for which IsKindOf(29) holds, besides the kinds that Vehicle itself accepts.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/Vehicle.h"

class VehicleProperties;

// A vehicle that flies.
class FlightVehicle : public Vehicle {
public:
    static constexpr uint32_t kTypeId = 29;

    FlightVehicle(VehicleProperties* properties, uint16_t guid);
    ~FlightVehicle() override;
    bool IsKindOf(uint32_t typeId) const override;
};
