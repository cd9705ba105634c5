#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/Ball.h"

class BallProperties;

// The flag carried when a base is captured.
class CaptureFlag : public GameObjectKind<Ball, ObjectClassId::CaptureFlag> {
public:
    using GameObjectKind::GameObjectKind;
    // The plain object's completion, not the ball's.
    bool PostCreate() override { return GameObject::PostCreate(); }
};
