#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class GameObjectProperties;

// The damage carrier of a chain-lash shot.
class ChainLashDamager : public GameObjectKind<GameObject, ObjectClassId::ChainLashDamager> {
public:
    using GameObjectKind::GameObjectKind;
};
