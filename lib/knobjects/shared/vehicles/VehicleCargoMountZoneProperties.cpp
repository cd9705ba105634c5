#include "knobjects/shared/vehicles/VehicleCargoMountZoneProperties.h"

#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {
struct CargoZoneKeys {
    StringRef cargoMountPointIndexes{"cargomountpointindexes"};
    StringRef location{"location"};
    StringRef usableRadius{"usableradius"};
};

const CargoZoneKeys& Keys() {
    static const CargoZoneKeys keys;
    return keys;
}
}  // namespace FILE_LOCAL
}  // namespace

VehicleCargoMountZoneProperties::VehicleCargoMountZoneProperties() {
    FILE_LOCAL::Keys();
}

VehicleCargoMountZoneProperties::~VehicleCargoMountZoneProperties() = default;

bool VehicleCargoMountZoneProperties::SetProperty(StringRef key, const char* text) {
    const auto& keys = FILE_LOCAL::Keys();
    if (key == keys.cargoMountPointIndexes) {
        // Parsed into the existing list: a repeated key adds its numbers.
        return ParseIntegerVector(text, cargoMountPointIndexes,
                                  "lib/knobjects/shared/VehicleCargoMountZoneProperties");
    }
    if (key == keys.location) {
        return ParseVector3(text, location[0], location[1], location[2]);
    }
    if (key == keys.usableRadius) {
        return ParseFloat(text, usableRadius);
    }
    return Properties::SetProperty(key, text);
}
