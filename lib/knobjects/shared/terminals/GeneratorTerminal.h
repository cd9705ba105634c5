#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/Terminal.h"

class TerminalProperties;

// The terminal of a generator.
class GeneratorTerminal : public GameObjectKind<Terminal, ObjectClassId::GeneratorTerminal> {
public:
    GeneratorTerminal(TerminalProperties* properties, uint16_t guid);
    ~GeneratorTerminal() override;
    // No prompt in the shared model.
    uint32_t GetUseAction(GameObject* user) const override {
        (void)user;
        return 0;
    }
};
