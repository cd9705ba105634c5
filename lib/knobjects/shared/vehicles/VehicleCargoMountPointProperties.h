#pragma once
#include <cstdint>
#include <vector>

#include "knobjects/shared/properties/Properties.h"

// The record of one cargo mount point of a vehicle (a place where it carries
// another vehicle), made and numbered by the vehicle record from its
// "cargomountpoint<N>_<sub-key>" keys.  Each distance keeps its square.
class VehicleCargoMountPointProperties : public Properties {
public:
    VehicleCargoMountPointProperties();
    ~VehicleCargoMountPointProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    int32_t number = 0;
    StringRef name;
    float stopPointOffset[3] = {0.0f, 0.0f, 0.0f};
    float mountRadius = 2.0f;
    float mountRadiusSquared = 4.0f;
    int32_t mountRejectAngle = 910;  // 20 degrees
    float mountRejectDistance = 25.0f;
    float mountRejectDistanceSquared = 625.0f;
    float dismountDistance = 12.0f;
    float dismountDistanceSquared = 144.0f;
    // A further radius that no key sets.
    float furtherRadius = 7.5f;
    std::vector<StringRef> sidewaysOccupants;
};
