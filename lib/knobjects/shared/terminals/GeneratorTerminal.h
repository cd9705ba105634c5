#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/Terminal.h"

class TerminalProperties;

// The terminal of a generator.
class GeneratorTerminal : public GameObjectKind<Terminal, ObjectClassId::GeneratorTerminal> {
public:
    using GameObjectKind::GameObjectKind;
    // No prompt in the shared model.
    uint32_t GetUseAction(GameObject* user) const override {
        (void)user;
        return 0;
    }
};
