#pragma once
#include <cstdint>
#include <vector>

#include "knobjects/shared/properties/Properties.h"

// The record of one cargo mount zone of a vehicle (the area from which a
// vehicle enters a set of cargo mount points), made and numbered by the
// vehicle record from its "cargomountzone<N>_<sub-key>" keys.
class VehicleCargoMountZoneProperties : public Properties {
public:
    VehicleCargoMountZoneProperties();
    ~VehicleCargoMountZoneProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    int32_t number = 0;
    float location[3] = {0.0f, 0.0f, 0.0f};
    float usableRadius = 7.5f;
    std::vector<int32_t> cargoMountPointIndexes;
};
