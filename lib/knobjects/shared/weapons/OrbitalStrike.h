#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class GameObjectProperties;

// The effect object of an orbital strike.
class OrbitalStrike : public GameObjectKind<GameObject, ObjectClassId::OrbitalStrike> {
public:
    using GameObjectKind::GameObjectKind;
};
