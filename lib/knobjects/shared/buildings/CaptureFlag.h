#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/Ball.h"

class BallProperties;

// The flag carried when a base is captured.
class CaptureFlag : public Ball {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::CaptureFlag;

    CaptureFlag(BallProperties* properties, uint16_t guid);
    ~CaptureFlag() override;
    bool IsKindOf(uint32_t typeId) const override;
    // The plain object's completion, not the ball's.
    bool PostCreate() override { return GameObject::PostCreate(); }
};
