/*
 * Builds spawn points on MapObject and tests their kind against the id the object carries, not
 * against a constant.
 */
#include "knobjects/shared/SpawnPoint.h"

#include "knobjects/shared/SpawnPointProperties.h"

SpawnPoint::SpawnPoint(SpawnPointProperties* properties, uint16_t guid)
    : MapObject(properties, guid) {}

SpawnPoint::~SpawnPoint() = default;

bool SpawnPoint::IsKindOf(uint32_t typeId) const {
    // An object carrying 68 matches 68 here but not 69; the zero check keeps an object with no id
    // from matching a query for 0.
    return (typeId != 0 && typeId == GetTypeId()) || MapObject::IsKindOf(typeId);
}
