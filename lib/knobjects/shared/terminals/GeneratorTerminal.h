#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/Terminal.h"

class TerminalProperties;

// The terminal of a generator.
class GeneratorTerminal : public Terminal {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::GeneratorTerminal;

    GeneratorTerminal(TerminalProperties* properties, uint16_t guid);
    ~GeneratorTerminal() override;
    bool IsKindOf(uint32_t typeId) const override;
    // No prompt in the shared model.
    uint32_t GetUseAction(GameObject* user) const override {
        (void)user;
        return 0;
    }
};
