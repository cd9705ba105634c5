#pragma once
#include <cstdint>

#include "knobjects/shared/GameObject.h"

class VehicleProperties;

// A vehicle.
class Vehicle : public GameObject {
public:
    static constexpr uint32_t kTypeId = 80;

    Vehicle(VehicleProperties* properties, uint16_t guid);
    ~Vehicle() override;
    bool IsKindOf(uint32_t typeId) const override;
};
