#pragma once
#include "knobjects/shared/GameObjectProperties.h"

// The property record of warpgates.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class WarpgateProperties : public virtual GameObjectProperties {
public:
    WarpgateProperties() = default;
    ~WarpgateProperties() override = default;
};
