/*
 * Declares a MapObject subclass with class id 25; its record is named by pointer and needs no full
 * type here.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/MapObject.h"

class GameObjectProperties;

// A door of a building.
class Door : public MapObject {
public:
    static constexpr uint32_t kTypeId = 25;

    Door(GameObjectProperties* properties, uint16_t guid);
    ~Door() override;
    bool IsKindOf(uint32_t typeId) const override;
};
