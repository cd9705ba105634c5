#pragma once
#include "knobjects/shared/GameObjectProperties.h"

// The property record of objects that can be carried in an inventory.  It adds no keys of its own
// yet: every key of its entry reaches the base parts.
class InventoryObjectProperties : public virtual GameObjectProperties {
public:
    InventoryObjectProperties() = default;
    ~InventoryObjectProperties() override = default;
};
