#pragma once
#include <cstdint>

#include "knobjects/shared/MapObject.h"

class TerminalProperties;

// The base of every terminal.
class Terminal : public MapObject {
public:
    static constexpr uint32_t kTypeId = 73;

    Terminal(TerminalProperties* properties, uint16_t guid);
    ~Terminal() override;
    bool IsKindOf(uint32_t typeId) const override;
};
