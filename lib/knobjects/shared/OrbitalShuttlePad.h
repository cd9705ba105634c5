/*
 * Puts type id 55 on top of MapObject, so a query for 47 holds for it too, and keeps the
 * GameObjectProperties record.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/MapObject.h"

class GameObjectProperties;

// The pad of the orbital shuttle.
class OrbitalShuttlePad : public MapObject {
public:
    static constexpr uint32_t kTypeId = 55;

    OrbitalShuttlePad(GameObjectProperties* properties, uint16_t guid);
    ~OrbitalShuttlePad() override;
    bool IsKindOf(uint32_t typeId) const override;
};
