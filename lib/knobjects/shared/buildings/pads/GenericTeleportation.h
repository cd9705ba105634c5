/*
 * Gives map-placed teleporters their class id and answers no to projectile sticking and to damage
 * on the object itself.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// A map-placed teleporter.
class GenericTeleportation : public GameObjectKind<MapObject, ObjectClassId::GenericTeleportation> {
public:
    using GameObjectKind::GameObjectKind;
    bool HasProjectileStick() const override { return false; }
    bool IsDamageableSelf() const override { return false; }
};
