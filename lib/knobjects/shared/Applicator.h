#pragma once
#include <cstdint>

#include "knobjects/shared/Weapon.h"

class ApplicatorProperties;

// A tool that applies a substance, such as a medical applicator.
class Applicator : public Weapon {
public:
    static constexpr uint32_t kTypeId = 5;

    Applicator(ApplicatorProperties* properties, uint16_t guid);
    ~Applicator() override;
    bool IsKindOf(uint32_t typeId) const override;
};
