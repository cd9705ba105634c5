/*
 * A map object that can never be damaged.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// The dome that a force-dome generator raises.
class ForceDome : public GameObjectKind<MapObject, ObjectClassId::ForceDome> {
public:
    using GameObjectKind::GameObjectKind;
    // Overriding this as well shuts out a damageable proxy, so no health is added to the aux
    // state.
    bool IsDamageable() const override { return false; }
    bool IsDamageableSelf() const override { return false; }
};
