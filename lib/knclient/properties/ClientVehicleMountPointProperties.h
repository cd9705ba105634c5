#pragma once
#include <cstdint>

#include "core/text/StringRef.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPointProperties.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPointProperties.h"

// The client records of a vehicle's cargo and equipment mounts.

// A cargo mount with a door.
class ClientVehicleCargoMountPointProperties : public VehicleCargoMountPointProperties {
public:
    ClientVehicleCargoMountPointProperties();
    ~ClientVehicleCargoMountPointProperties() override;
    bool SetProperty(StringRef key, const char* text) override;

    StringRef rotateBone = StringRef::NullName();
    int32_t startAngle = 0;
    int32_t endAngle = 455;  // 10 degrees
    int32_t openRate = 455;
    int32_t closeRate = 455;
    int32_t internalId = 0;
    bool renderChildWhenClosed = false;
};

// An equipment mount and the bones it attaches by.
class ClientVehicleEquipmentMountPointProperties : public VehicleEquipmentMountPointProperties {
public:
    ClientVehicleEquipmentMountPointProperties();
    ~ClientVehicleEquipmentMountPointProperties() override;
    bool SetProperty(StringRef key, const char* text) override;

    int32_t internalId = 0;
    bool mustAttach = false;
    StringRef attachBone = StringRef::EmptyName();
    StringRef parentAttachBone = StringRef::EmptyName();
};
