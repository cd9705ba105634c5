#include "knobjects/shared/buildings/ForceDome.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

ForceDome::ForceDome(GameObjectProperties* properties, uint16_t guid)
    : MapObject(properties, guid) {}

ForceDome::~ForceDome() = default;

bool ForceDome::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
