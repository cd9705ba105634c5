/*
 * Puts type id 45 on top of InventoryObject, with InventoryObjectProperties only forward-declared
 * because the header handles nothing but a pointer.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/InventoryObject.h"

class InventoryObjectProperties;

// The container inside a storage locker.
class LockerContainer : public InventoryObject {
public:
    static constexpr uint32_t kTypeId = 45;

    LockerContainer(InventoryObjectProperties* properties, uint16_t guid);
    ~LockerContainer() override;
    bool IsKindOf(uint32_t typeId) const override;
};
