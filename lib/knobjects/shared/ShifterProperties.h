#pragma once
#include "knobjects/shared/GameObjectProperties.h"

// The property record of shifters.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class ShifterProperties : public virtual GameObjectProperties {
public:
    ShifterProperties() = default;
    ~ShifterProperties() override = default;
};
