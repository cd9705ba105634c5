#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/Ball.h"

class BallProperties;

// The flag carried when a base is captured.
class CaptureFlag : public GameObjectKind<Ball, ObjectClassId::CaptureFlag> {
public:
    CaptureFlag(BallProperties* properties, uint16_t guid);
    ~CaptureFlag() override;
    // The plain object's completion, not the ball's.
    bool PostCreate() override { return GameObject::PostCreate(); }
};
