#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/TerminalProperties.h"

// The record of a facility's main terminal: a terminal record with the delay
// before an uploaded virus switches.
class MainTerminalProperties : public virtual TerminalProperties {
public:
    MainTerminalProperties();
    ~MainTerminalProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    uint32_t virusSwitchDelaySeconds = 120;
};
