/*
 * Hands the record and identifier to the map object base and adds nothing more.
 */
#include "knobjects/shared/buildings/AmbientSoundSource.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

AmbientSoundSource::AmbientSoundSource(GameObjectProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

AmbientSoundSource::~AmbientSoundSource() = default;
