/*
 * Puts type id 48 on top of Terminal while keeping the plain TerminalProperties record, without a
 * record type of its own.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/Terminal.h"

class TerminalProperties;

// A terminal that heals soldiers.
class MedicalTerminal : public Terminal {
public:
    static constexpr uint32_t kTypeId = 48;

    MedicalTerminal(TerminalProperties* properties, uint16_t guid);
    ~MedicalTerminal() override;
    bool IsKindOf(uint32_t typeId) const override;
};
