/*
 * Forwards the record and guid to the GameObject-based kind and keeps neither itself.
 */
#include "knobjects/shared/weapons/ChainLashDamager.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

ChainLashDamager::ChainLashDamager(GameObjectProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

ChainLashDamager::~ChainLashDamager() = default;
