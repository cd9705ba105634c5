/*
 * Answers type queries for id 55, then through MapObject for 47, and then for the ids that
 * GameObject knows.
 */
#include "knobjects/shared/OrbitalShuttlePad.h"

#include "knobjects/shared/GameObjectProperties.h"

OrbitalShuttlePad::OrbitalShuttlePad(GameObjectProperties* properties, uint16_t guid)
    : MapObject(properties, guid) {}

OrbitalShuttlePad::~OrbitalShuttlePad() = default;

bool OrbitalShuttlePad::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
