/*
 * Hands the dome's properties and guid to its base class, nothing more.
 */
#include "knobjects/shared/buildings/ForceDome.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

ForceDome::ForceDome(GameObjectProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

ForceDome::~ForceDome() = default;
