#pragma once
#include "knobjects/shared/TerminalProperties.h"

// The property record of main terminals.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class MainTerminalProperties : public virtual TerminalProperties {
public:
    MainTerminalProperties() = default;
    ~MainTerminalProperties() override = default;
};
