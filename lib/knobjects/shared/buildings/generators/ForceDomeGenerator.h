/*
 * A generator that cannot be damaged; it derives straight from GameObject, so it has no damageable
 * proxy.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class GameObjectProperties;

// The generator of a force dome.
class ForceDomeGenerator : public GameObjectKind<GameObject, ObjectClassId::ForceDomeGenerator> {
public:
    using GameObjectKind::GameObjectKind;
    bool IsDamageable() const override { return false; }
};
