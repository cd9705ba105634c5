#pragma once
#include "knobjects/shared/GameObjectProperties.h"

// The property record of projectiles.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class ProjectileProperties : public virtual GameObjectProperties {
public:
    ProjectileProperties() = default;
    ~ProjectileProperties() override = default;
};
