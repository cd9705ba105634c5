/*
 * Parses the three text keys of a cargo mount zone into the record's fields and hands any other
 * key to Properties. The key names sit in one static object, built on first use and shared by all
 * the records.
 */
#include "knobjects/shared/VehicleCargoMountZoneProperties.h"

namespace vehiclecargomountzone_detail {
struct CargoZoneKeys {
    StringRef cargoMountPointIndexes{"cargomountpointindexes"};
    StringRef location{"location"};
    StringRef usableRadius{"usableradius"};
};

const CargoZoneKeys& Keys() {
    static const CargoZoneKeys keys;
    return keys;
}
}  // namespace vehiclecargomountzone_detail

VehicleCargoMountZoneProperties::VehicleCargoMountZoneProperties() {
    // Builds the shared names along with the first record, before any key is compared.
    vehiclecargomountzone_detail::Keys();
}

VehicleCargoMountZoneProperties::~VehicleCargoMountZoneProperties() = default;

// A known key returns its parser's result, so text that fails to parse is not offered to the base
// as well.
bool VehicleCargoMountZoneProperties::SetProperty(StringRef key, const char* text) {
    const auto& keys = vehiclecargomountzone_detail::Keys();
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
