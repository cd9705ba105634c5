/*
 * A map object that is not damageable by itself.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// A warp zone.
class WarpZone : public GameObjectKind<MapObject, ObjectClassId::WarpZone> {
public:
    WarpZone(GameObjectProperties* properties, uint16_t guid);
    ~WarpZone() override;
    // Only the object's own answer is fixed; a damageable proxy still overrides it.
    bool IsDamageableSelf() const override { return false; }
};
