/*
 * Puts type id 46 on top of Terminal and narrows the constructor's record to
 * MainTerminalProperties.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/Terminal.h"

class MainTerminalProperties;

// The main terminal of a base.
class MainTerminal : public Terminal {
public:
    static constexpr uint32_t kTypeId = 46;

    MainTerminal(MainTerminalProperties* properties, uint16_t guid);
    ~MainTerminal() override;
    bool IsKindOf(uint32_t typeId) const override;
};
