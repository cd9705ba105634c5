#pragma once
#include "knobjects/shared/GameObjectProperties.h"

// The property record of terminals.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class TerminalProperties : public virtual GameObjectProperties {
public:
    TerminalProperties() = default;
    ~TerminalProperties() override = default;
};
