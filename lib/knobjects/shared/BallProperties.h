#pragma once
#include "knobjects/shared/GameObjectProperties.h"

// The property record of balls, capture flags and monolith units.  It adds no keys of its own yet:
// every key of its entry reaches the base parts.
class BallProperties : public virtual GameObjectProperties {
public:
    BallProperties() = default;
    ~BallProperties() override = default;
};
