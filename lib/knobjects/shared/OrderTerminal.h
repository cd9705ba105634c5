/*
 * Puts type id 57 on top of Terminal while keeping the plain TerminalProperties record, without a
 * record type of its own.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/Terminal.h"

class TerminalProperties;

// A terminal where equipment is ordered.
class OrderTerminal : public Terminal {
public:
    static constexpr uint32_t kTypeId = 57;

    OrderTerminal(TerminalProperties* properties, uint16_t guid);
    ~OrderTerminal() override;
    bool IsKindOf(uint32_t typeId) const override;
};
