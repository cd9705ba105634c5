/*
 * Declares a Terminal subclass that takes a plain TerminalProperties record and adds its own type
 * id, 61, to the kind test.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/Terminal.h"

class TerminalProperties;

// A terminal that rearms vehicles.
class RearmTerminal : public Terminal {
public:
    static constexpr uint32_t kTypeId = 61;

    RearmTerminal(TerminalProperties* properties, uint16_t guid);
    ~RearmTerminal() override;
    bool IsKindOf(uint32_t typeId) const override;
};
