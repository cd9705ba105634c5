#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// A map-placed source of ambient sound.
class AmbientSoundSource : public GameObjectKind<MapObject, ObjectClassId::AmbientSoundSource> {
public:
    using GameObjectKind::GameObjectKind;
};
