#pragma once
#include "knobjects/shared/WeaponProperties.h"

// The property record of applicators.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class ApplicatorProperties : public virtual WeaponProperties {
public:
    ApplicatorProperties() = default;
    ~ApplicatorProperties() override = default;
};
