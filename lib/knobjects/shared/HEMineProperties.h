#pragma once
#include "knobjects/shared/GameObjectProperties.h"

// The property record of high-explosive mines.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class HEMineProperties : public virtual GameObjectProperties {
public:
    HEMineProperties() = default;
    ~HEMineProperties() override = default;
};
