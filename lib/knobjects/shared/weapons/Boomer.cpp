/*
 * Passes the record and guid straight on to the GameObject-based kind.
 */
#include "knobjects/shared/weapons/Boomer.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

Boomer::Boomer(GameObjectProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

Boomer::~Boomer() = default;
