#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class GameObjectProperties;

// A placed explosive set off by its trigger.
class Boomer : public GameObjectKind<GameObject, ObjectClassId::Boomer> {
public:
    using GameObjectKind::GameObjectKind;
    bool IsDamageable() const override { return true; }

    // Kept for the client's explosive logic; the shared model leaves it alone.
    uint32_t GetBoomerValue() const { return mBoomerValue; }
    void SetBoomerValue(uint32_t value) { mBoomerValue = value; }

private:
    uint32_t mBoomerValue = 0;
};
