#include "knobjects/shared/buildings/AmbientSoundSource.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

AmbientSoundSource::AmbientSoundSource(GameObjectProperties* properties, uint16_t guid)
    : MapObject(properties, guid) {}

AmbientSoundSource::~AmbientSoundSource() = default;

bool AmbientSoundSource::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
