/*
 * Hands the teleporter's properties and guid to its base class and adds nothing more.
 */
#include "knobjects/shared/buildings/GenericTeleportation.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

GenericTeleportation::GenericTeleportation(GameObjectProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

GenericTeleportation::~GenericTeleportation() = default;
