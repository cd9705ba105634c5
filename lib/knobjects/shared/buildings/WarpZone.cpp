#include "knobjects/shared/buildings/WarpZone.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

WarpZone::WarpZone(GameObjectProperties* properties, uint16_t guid) : MapObject(properties, guid) {}

WarpZone::~WarpZone() = default;

bool WarpZone::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
