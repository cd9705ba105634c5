#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class GameObjectProperties;

// The generator of a force dome.
class ForceDomeGenerator : public GameObject {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::ForceDomeGenerator;

    ForceDomeGenerator(GameObjectProperties* properties, uint16_t guid);
    ~ForceDomeGenerator() override;
    bool IsKindOf(uint32_t typeId) const override;
    bool IsDamageable() const override { return false; }
};
