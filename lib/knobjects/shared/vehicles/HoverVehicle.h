/*
 * Gives hovering vehicles their own class id on top of Vehicle's behaviour.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/vehicles/Vehicle.h"

class VehicleProperties;

// A vehicle that hovers.
class HoverVehicle : public GameObjectKind<Vehicle, ObjectClassId::HoverVehicle> {
public:
    using GameObjectKind::GameObjectKind;
};
