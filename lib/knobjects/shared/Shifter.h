/*
 * Declares a GameObject subclass that must be built from a ShifterProperties record and reports
 * itself as type 67.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/GameObject.h"

class ShifterProperties;

// A shifter.
class Shifter : public GameObject {
public:
    static constexpr uint32_t kTypeId = 67;

    Shifter(ShifterProperties* properties, uint16_t guid);
    ~Shifter() override;
    bool IsKindOf(uint32_t typeId) const override;
};
