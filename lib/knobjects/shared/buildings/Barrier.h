/*
 * Declares a map-placed barrier that differs from the base map object only in two answers:
 * projectiles do not stick to it and it cannot be damaged itself.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// A map-placed barrier.
class Barrier : public GameObjectKind<MapObject, ObjectClassId::Barrier> {
public:
    using GameObjectKind::GameObjectKind;
    bool HasProjectileStick() const override { return false; }
    bool IsDamageableSelf() const override { return false; }
};
