#pragma once
#include <cstdint>
#include <vector>

#include "knobjects/shared/properties/Properties.h"

// The record of one equipment mount point of a vehicle, made and numbered by
// the vehicle record from its "equipmentmountpoint<N>_<sub-key>" keys.
class VehicleEquipmentMountPointProperties : public Properties {
public:
    // Equipment flag bits.
    enum EquipmentFlag : uint32_t {
        kDeploysTheVehicle = 0,
        kUserCanAccess = 1,
        kCreateWhenNeeded = 2,
        kUsableWhileFlying = 3,
    };

    VehicleEquipmentMountPointProperties();
    ~VehicleEquipmentMountPointProperties() override;

    bool SetProperty(StringRef key, const char* text) override;
    bool TestEquipmentFlag(uint32_t bit) const {
        return bit < 32 && ((equipmentFlags >> bit) & 1u) != 0;
    }

    uint32_t equipmentFlags = 0;
    int32_t number = 0;
    StringRef name;
    StringRef type;
    std::vector<int32_t> equipmentMountPointIndexes;
    float location[3] = {0.0f, 0.0f, 0.0f};
    float usableRadius = 10.0f;
};
