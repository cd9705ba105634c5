/*
 * Builds a MapObject whose IsKindOf accepts type id 84 and otherwise asks the base.
 */
#include "knobjects/shared/Warpgate.h"

#include "knobjects/shared/WarpgateProperties.h"

Warpgate::Warpgate(WarpgateProperties* properties, uint16_t guid) : MapObject(properties, guid) {}

Warpgate::~Warpgate() = default;

bool Warpgate::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
