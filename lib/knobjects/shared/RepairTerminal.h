/*
 * Declares a terminal without data fields of its own: it uses the common TerminalProperties record
 * class and is told apart by type id 64.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/Terminal.h"

class TerminalProperties;

// A terminal that repairs vehicles.
class RepairTerminal : public Terminal {
public:
    static constexpr uint32_t kTypeId = 64;

    RepairTerminal(TerminalProperties* properties, uint16_t guid);
    ~RepairTerminal() override;
    bool IsKindOf(uint32_t typeId) const override;
};
