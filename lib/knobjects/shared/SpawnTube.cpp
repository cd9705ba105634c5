/*
 * Constructs spawn tubes directly on MapObject, not on Terminal, and adds id 71 to the kinds
 * MapObject accepts.
 */
#include "knobjects/shared/SpawnTube.h"

#include "knobjects/shared/SpawnTubeProperties.h"

SpawnTube::SpawnTube(SpawnTubeProperties* properties, uint16_t guid)
    : MapObject(properties, guid) {}

SpawnTube::~SpawnTube() = default;

bool SpawnTube::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
