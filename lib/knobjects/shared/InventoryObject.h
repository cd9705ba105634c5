#pragma once
#include <cstdint>

#include "knobjects/shared/GameObject.h"

class InventoryObjectProperties;

// An item that can be carried in an inventory.
class InventoryObject : public GameObject {
public:
    static constexpr uint32_t kTypeId = 42;

    InventoryObject(InventoryObjectProperties* properties, uint16_t guid);
    ~InventoryObject() override;
    bool IsKindOf(uint32_t typeId) const override;
};
