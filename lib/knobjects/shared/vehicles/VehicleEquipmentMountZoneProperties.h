#pragma once
#include <cstdint>
#include <vector>

#include "knobjects/shared/properties/Properties.h"

// The record of one equipment mount zone of a vehicle (the area from which a
// user reaches a set of equipment mount points), made and numbered by the
// vehicle record from its "equipmentmountzone<N>_<sub-key>" keys.
class VehicleEquipmentMountZoneProperties : public Properties {
public:
    // Zone flag bits.
    enum ZoneFlag : uint32_t {
        kRequiresDeployment = 0,
        kRequiresOwnerPermission = 1,
        kUsableByVehicles = 2,
    };

    VehicleEquipmentMountZoneProperties();
    ~VehicleEquipmentMountZoneProperties() override;

    bool SetProperty(StringRef key, const char* text) override;
    bool TestZoneFlag(uint32_t bit) const { return bit < 32 && ((zoneFlags >> bit) & 1u) != 0; }

    uint32_t zoneFlags = 0;
    int32_t number = 0;
    float location[3] = {0.0f, 0.0f, 0.0f};
    float usableRadius = 2.25f;
    std::vector<int32_t> equipmentMountPointIndexes;
};
