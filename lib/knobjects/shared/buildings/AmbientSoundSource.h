#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// A map-placed source of ambient sound.
class AmbientSoundSource : public MapObject {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::AmbientSoundSource;

    AmbientSoundSource(GameObjectProperties* properties, uint16_t guid);
    ~AmbientSoundSource() override;
    bool IsKindOf(uint32_t typeId) const override;
};
