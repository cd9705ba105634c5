#pragma once
#include <cstdint>

#include "knobjects/shared/Terminal.h"

class CaptureTerminalProperties;

// The terminal that holds the capture progress of a base.
class CaptureTerminal : public Terminal {
public:
    static constexpr uint32_t kTypeId = 20;

    CaptureTerminal(CaptureTerminalProperties* properties, uint16_t guid);
    ~CaptureTerminal() override;
    bool IsKindOf(uint32_t typeId) const override;
};
