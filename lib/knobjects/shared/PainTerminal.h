/*
 * Puts type id 58 on top of MedicalTerminal, so code that asks for 48 also gets these terminals.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/MedicalTerminal.h"

class TerminalProperties;

// A medical terminal that hurts enemies.
class PainTerminal : public MedicalTerminal {
public:
    static constexpr uint32_t kTypeId = 58;

    PainTerminal(TerminalProperties* properties, uint16_t guid);
    ~PainTerminal() override;
    bool IsKindOf(uint32_t typeId) const override;
};
