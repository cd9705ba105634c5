/*
 * Passes the record and identifier to the map object base.
 */
#include "knobjects/shared/buildings/Barrier.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

Barrier::Barrier(GameObjectProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

Barrier::~Barrier() = default;
