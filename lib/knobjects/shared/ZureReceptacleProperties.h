#pragma once
#include "knobjects/shared/GameObjectProperties.h"

// The property record of zure receptacles.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class ZureReceptacleProperties : public virtual GameObjectProperties {
public:
    ZureReceptacleProperties() = default;
    ~ZureReceptacleProperties() override = default;
};
