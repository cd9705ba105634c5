#pragma once
#include <cstdint>

#include "knobjects/shared/vehicles/Vehicle.h"

class VehicleProperties;

// A vehicle that hovers.
class HoverVehicle : public Vehicle {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::HoverVehicle;

    HoverVehicle(VehicleProperties* properties, uint16_t guid);
    ~HoverVehicle() override;
    bool IsKindOf(uint32_t typeId) const override;
};
