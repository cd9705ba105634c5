/*
 * Hands the generator's properties and guid to its base class and adds nothing more.
 */
#include "knobjects/shared/buildings/ForceDomeGenerator.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

ForceDomeGenerator::ForceDomeGenerator(GameObjectProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

ForceDomeGenerator::~ForceDomeGenerator() = default;
