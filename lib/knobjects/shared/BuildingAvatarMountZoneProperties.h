#pragma once
#include "knobjects/shared/Properties.h"

// The property record of building avatar mount zones.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class BuildingAvatarMountZoneProperties : public Properties {
public:
    BuildingAvatarMountZoneProperties() = default;
    ~BuildingAvatarMountZoneProperties() override = default;
};
