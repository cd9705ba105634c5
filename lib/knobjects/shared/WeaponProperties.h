#pragma once
#include "knobjects/shared/InventoryObjectProperties.h"

// The property record of weapons and the other tools that fire.  It adds no keys of its own yet:
// every key of its entry reaches the base parts.
class WeaponProperties : public virtual InventoryObjectProperties {
public:
    WeaponProperties() = default;
    ~WeaponProperties() override = default;
};
