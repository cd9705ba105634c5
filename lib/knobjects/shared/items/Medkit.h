#pragma once
#include <cstdint>

#include "knobjects/shared/items/InventoryObject.h"

class InventoryObjectProperties;

// A medical kit.
class Medkit : public InventoryObject {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::Medkit;

    Medkit(InventoryObjectProperties* properties, uint16_t guid);
    ~Medkit() override;
    bool IsKindOf(uint32_t typeId) const override;
};
