/*
 * A map object kind whose one override answers that the object itself cannot be damaged.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// A warp zone.
class WarpZone : public GameObjectKind<MapObject, ObjectClassId::WarpZone> {
public:
    using GameObjectKind::GameObjectKind;
    bool IsDamageableSelf() const override { return false; }
};
