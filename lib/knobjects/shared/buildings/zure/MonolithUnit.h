#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/CaptureFlag.h"

class BallProperties;

// A unit carried from a monolith to a facility's main terminal.
class MonolithUnit : public GameObjectKind<CaptureFlag, ObjectClassId::MonolithUnit> {
public:
    static constexpr uint32_t kUsePickup = 55;

    using GameObjectKind::GameObjectKind;
    // Nothing while the unit is carried; for an avatar in range with its
    // flag 12 clear: 42 carrying a ball, 43 in heavy armour, else pick up (55).
    uint32_t GetUseAction(GameObject* user) const override;
};
