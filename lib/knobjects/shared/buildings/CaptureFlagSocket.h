#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// The socket a capture flag is delivered to.
class CaptureFlagSocket : public GameObjectKind<MapObject, ObjectClassId::CaptureFlagSocket> {
public:
    using GameObjectKind::GameObjectKind;
    bool IsDamageableSelf() const override { return false; }
};
