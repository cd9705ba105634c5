#pragma once
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/vehicles/VehicleCargoMountZoneProperties.h"

// The client record of a carrier's cargo zone: the highlight effects shown
// while a vehicle can or cannot be loaded there, and the vehicle types the
// zone takes.
class ClientVehicleCargoMountZoneProperties : public VehicleCargoMountZoneProperties {
public:
    ClientVehicleCargoMountZoneProperties();
    ~ClientVehicleCargoMountZoneProperties() override;
    // `acceptedvehicles` and `acceptedvehicles2` both append their words.
    bool SetProperty(StringRef key, const char* text) override;

    [[nodiscard]] bool IsAcceptedVehicle(StringRef typeName) const;

    StringRef effect = StringRef::NullName();
    StringRef effectNa = StringRef::NullName();
    StringRef mountString = StringRef::NullName();
    int32_t zOrientation = 0;
    std::vector<StringRef> acceptedVehicles;
};
