#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class GameObjectProperties;

// The effect object of an orbital strike.
class OrbitalStrike : public GameObject {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::OrbitalStrike;

    OrbitalStrike(GameObjectProperties* properties, uint16_t guid);
    ~OrbitalStrike() override;
    bool IsKindOf(uint32_t typeId) const override;
};
