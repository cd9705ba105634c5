#pragma once
#include "knobjects/shared/TerminalProperties.h"

// The property record of shield generators.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class ShieldGeneratorProperties : public virtual TerminalProperties {
public:
    ShieldGeneratorProperties() = default;
    ~ShieldGeneratorProperties() override = default;
};
