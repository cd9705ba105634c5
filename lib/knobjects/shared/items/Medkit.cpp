/*
 * Hands the record and the guid to the base kind, adding no state.
 */
#include "knobjects/shared/items/Medkit.h"

#include "knobjects/shared/items/InventoryObjectProperties.h"

Medkit::Medkit(InventoryObjectProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

Medkit::~Medkit() = default;
