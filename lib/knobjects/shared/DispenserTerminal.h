#pragma once
#include <cstdint>

#include "knobjects/shared/Terminal.h"

class TerminalProperties;

// A terminal that hands out one item.
class DispenserTerminal : public Terminal {
public:
    static constexpr uint32_t kTypeId = 24;

    DispenserTerminal(TerminalProperties* properties, uint16_t guid);
    ~DispenserTerminal() override;
    bool IsKindOf(uint32_t typeId) const override;
};
