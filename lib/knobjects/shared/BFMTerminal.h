/*
 * Declares a terminal kind set apart from Terminal by its type id alone, with construction passed
 * to the base.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/Terminal.h"

class TerminalProperties;

// The terminal of battle-frame equipment.
class BFMTerminal : public Terminal {
public:
    static constexpr uint32_t kTypeId = 12;

    BFMTerminal(TerminalProperties* properties, uint16_t guid);
    ~BFMTerminal() override;
    bool IsKindOf(uint32_t typeId) const override;
};
