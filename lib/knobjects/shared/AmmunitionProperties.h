#pragma once
#include "knobjects/shared/InventoryObjectProperties.h"

// The property record of ammunition boxes.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class AmmunitionProperties : public virtual InventoryObjectProperties {
public:
    AmmunitionProperties() = default;
    ~AmmunitionProperties() override = default;
};
