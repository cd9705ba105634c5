#pragma once
#include <cstdint>

#include "knobjects/shared/GameObject.h"

class BallProperties;

// An object that soldiers carry about, such as a flag or a module.
class Ball : public GameObject {
public:
    static constexpr uint32_t kTypeId = 9;

    Ball(BallProperties* properties, uint16_t guid);
    ~Ball() override;
    bool IsKindOf(uint32_t typeId) const override;
};
