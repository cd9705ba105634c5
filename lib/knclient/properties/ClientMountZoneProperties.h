#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/buildings/BuildingAvatarMountZoneProperties.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountZoneProperties.h"
#include "knobjects/shared/vehicles/VehicleMountZoneProperties.h"

// The client records of the mount zones: the effects and mount strings shown
// where soldiers and equipment reach a vehicle's or building's mount points.

// A vehicle's seat zone.
class ClientVehicleMountZoneProperties : public VehicleMountZoneProperties {
public:
    ClientVehicleMountZoneProperties();
    ~ClientVehicleMountZoneProperties() override;
    bool SetProperty(StringRef key, const char* text) override;

    StringRef effect = StringRef::NullName();
    StringRef mountString = StringRef::NullName();
    int32_t zOrientation = 0;
    StringRef effectNa = StringRef::NullName();
};

// A vehicle's equipment zone: the same four values.
class ClientVehicleEquipmentMountZoneProperties : public VehicleEquipmentMountZoneProperties {
public:
    ClientVehicleEquipmentMountZoneProperties();
    ~ClientVehicleEquipmentMountZoneProperties() override;
    bool SetProperty(StringRef key, const char* text) override;

    StringRef effect = StringRef::NullName();
    StringRef mountString = StringRef::NullName();
    int32_t zOrientation = 0;
    StringRef effectNa = StringRef::NullName();
};

// A building's avatar mount zone.
class ClientBuildingAvatarMountZoneProperties : public BuildingAvatarMountZoneProperties {
public:
    static constexpr const char* kSourceName =
        "lib/knclient/properties/ClientBuildingAvatarMountZoneProperties";

    ClientBuildingAvatarMountZoneProperties();
    ~ClientBuildingAvatarMountZoneProperties() override;
    bool SetProperty(StringRef key, const char* text) override;

    StringRef effect = StringRef::EmptyName();
    std::vector<std::string> acceptedBuildings;
    StringRef mountString = StringRef::EmptyName();
};
