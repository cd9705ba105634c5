#include "knobjects/shared/buildings/GenericTeleportation.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

GenericTeleportation::GenericTeleportation(GameObjectProperties* properties, uint16_t guid)
    : MapObject(properties, guid) {}

GenericTeleportation::~GenericTeleportation() = default;

bool GenericTeleportation::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
