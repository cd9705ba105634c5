#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class GameObjectProperties;

// The effect object of an electromagnetic blast.
class EMPBlast : public GameObjectKind<GameObject, ObjectClassId::EMPBlast> {
public:
    using GameObjectKind::GameObjectKind;
};
