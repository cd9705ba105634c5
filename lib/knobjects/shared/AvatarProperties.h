#pragma once
#include "knobjects/shared/GameObjectProperties.h"

// The property record of avatars and avatar bots.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class AvatarProperties : public virtual GameObjectProperties {
public:
    AvatarProperties() = default;
    ~AvatarProperties() override = default;
};
