/*
 * Builds buildings on MapObject; type tests accept the building id or an id that MapObject
 * accepts.
 */
#include "knobjects/shared/Building.h"

#include "knobjects/shared/BuildingProperties.h"

Building::Building(BuildingProperties* properties, uint16_t guid) : MapObject(properties, guid) {}

Building::~Building() = default;

bool Building::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
