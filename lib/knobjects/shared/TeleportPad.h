/*
 * Declares a GameObject subclass with type id 72 and no record class of its own: the constructor
 * takes GameObjectProperties directly.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/GameObject.h"

class GameObjectProperties;

// A teleport pad.
class TeleportPad : public GameObject {
public:
    static constexpr uint32_t kTypeId = 72;

    TeleportPad(GameObjectProperties* properties, uint16_t guid);
    ~TeleportPad() override;
    bool IsKindOf(uint32_t typeId) const override;
};
