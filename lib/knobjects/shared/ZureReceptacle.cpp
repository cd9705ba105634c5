/*
 * Builds a MapObject whose IsKindOf accepts its own type id, 79, and otherwise passes the question
 * to the base.
 */
#include "knobjects/shared/ZureReceptacle.h"

#include "knobjects/shared/ZureReceptacleProperties.h"

ZureReceptacle::ZureReceptacle(ZureReceptacleProperties* properties, uint16_t guid)
    : MapObject(properties, guid) {}

ZureReceptacle::~ZureReceptacle() = default;

bool ZureReceptacle::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
