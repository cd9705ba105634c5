/*
 * Declares an inventory object kind that differs from its base by its class id.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/items/InventoryObject.h"

class InventoryObjectProperties;

// A medical kit.
class Medkit : public GameObjectKind<InventoryObject, ObjectClassId::Medkit> {
public:
    using GameObjectKind::GameObjectKind;
};
