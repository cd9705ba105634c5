/*
 * Declares the CaptureTerminal kind with type id 76; it shares the CaptureTerminalProperties
 * record type instead of having its own.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/CaptureTerminal.h"

class CaptureTerminalProperties;

// The cradle of a zure module.
class ZureCradle : public CaptureTerminal {
public:
    static constexpr uint32_t kTypeId = 76;

    ZureCradle(CaptureTerminalProperties* properties, uint16_t guid);
    ~ZureCradle() override;
    bool IsKindOf(uint32_t typeId) const override;
};
