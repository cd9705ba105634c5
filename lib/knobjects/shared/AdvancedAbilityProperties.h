#pragma once
#include "knobjects/shared/Properties.h"

// The property record of advanced abilities.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class AdvancedAbilityProperties : public Properties {
public:
    AdvancedAbilityProperties() = default;
    ~AdvancedAbilityProperties() override = default;
};
