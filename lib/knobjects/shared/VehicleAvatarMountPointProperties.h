#pragma once
#include "knobjects/shared/Properties.h"

// The property record of vehicle seats.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class VehicleAvatarMountPointProperties : public Properties {
public:
    VehicleAvatarMountPointProperties() = default;
    ~VehicleAvatarMountPointProperties() override = default;
};
