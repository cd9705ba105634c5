#pragma once
#include "knobjects/shared/BallProperties.h"

// The property record of zure modules.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class ZureModuleProperties : public virtual BallProperties {
public:
    ZureModuleProperties() = default;
    ~ZureModuleProperties() override = default;
};
