/*
 * Hands the record and guid to the base; the zone adds no state here.
 */
#include "knobjects/shared/buildings/WarpZone.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

WarpZone::WarpZone(GameObjectProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

WarpZone::~WarpZone() = default;
