/*
 * Hands the record and guid to the common base, adding no state or cleanup.
 */
#include "knobjects/shared/weapons/OrbitalStrike.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

OrbitalStrike::OrbitalStrike(GameObjectProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

OrbitalStrike::~OrbitalStrike() = default;
