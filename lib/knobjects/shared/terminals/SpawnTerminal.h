#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/Terminal.h"

class TerminalProperties;

// A terminal that chooses the spawn point.
class SpawnTerminal : public GameObjectKind<Terminal, ObjectClassId::SpawnTerminal> {
public:
    using GameObjectKind::GameObjectKind;
    // Within the use radius the base answer, where 0 becomes the info prompt.
    uint32_t GetUseAction(GameObject* user) const override;
    bool IsDamageableSelf() const override { return false; }
};
