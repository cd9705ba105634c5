#pragma once
#include <cstdint>

#include "knobjects/shared/vehicles/Vehicle.h"

class VehicleProperties;

// A vehicle that hovers.
class HoverVehicle : public GameObjectKind<Vehicle, ObjectClassId::HoverVehicle> {
public:
    HoverVehicle(VehicleProperties* properties, uint16_t guid);
    ~HoverVehicle() override;
};
