/*
 * Derives the generator straight from GameObject, not MapObject, and has it answer no when asked
 * whether it is damageable.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class GameObjectProperties;

// The generator of a force dome.
class ForceDomeGenerator : public GameObjectKind<GameObject, ObjectClassId::ForceDomeGenerator> {
public:
    ForceDomeGenerator(GameObjectProperties* properties, uint16_t guid);
    ~ForceDomeGenerator() override;
    bool IsDamageable() const override { return false; }
};
