#include "knobjects/shared/buildings/Barrier.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

Barrier::Barrier(GameObjectProperties* properties, uint16_t guid) : MapObject(properties, guid) {}

Barrier::~Barrier() = default;

bool Barrier::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
