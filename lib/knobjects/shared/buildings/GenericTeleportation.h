/*
 * Defines the teleporter as a map object with its own type id that has no projectile stick and is
 * not damageable itself.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// A map-placed teleporter.
class GenericTeleportation : public MapObject {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::GenericTeleportation;

    GenericTeleportation(GameObjectProperties* properties, uint16_t guid);
    ~GenericTeleportation() override;
    bool IsKindOf(uint32_t typeId) const override;
    bool HasProjectileStick() const override { return false; }
    bool IsDamageableSelf() const override { return false; }
};
