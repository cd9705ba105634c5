#include "knobjects/shared/vehicles/VehicleEquipmentMountZoneProperties.h"

#include "core/FileLocal.h"

#include <map>

namespace {
namespace FILE_LOCAL {
struct EquipmentZoneKeys {
    StringRef equipmentMountPointIndexes{"equipmentmountpointindexes"};
    StringRef location{"location"};
    StringRef usableRadius{"usableradius"};
    std::map<StringRef, uint32_t> flags;

    EquipmentZoneKeys() {
        const char* const flagKeys[] = {"requiresdeployment", "requiresownerpermission",
                                        "usablebyvehicles"};
        for (uint32_t bit = 0; bit < 3; ++bit) {
            flags.emplace(InternName(flagKeys[bit]), bit);
        }
    }
};

const EquipmentZoneKeys& Keys() {
    static const EquipmentZoneKeys keys;
    return keys;
}
}  // namespace FILE_LOCAL
}  // namespace

VehicleEquipmentMountZoneProperties::VehicleEquipmentMountZoneProperties() {
    FILE_LOCAL::Keys();
}

VehicleEquipmentMountZoneProperties::~VehicleEquipmentMountZoneProperties() = default;

bool VehicleEquipmentMountZoneProperties::SetProperty(StringRef key, const char* text) {
    const auto& keys = FILE_LOCAL::Keys();
    if (key == keys.equipmentMountPointIndexes) {
        // Parsed into the existing list: a repeated key adds its numbers.
        return ParseIntegerVector(text, equipmentMountPointIndexes,
                                  "lib/knobjects/shared/VehicleEquipmentMountZoneProperties");
    }
    if (key == keys.location) {
        return ParseVector3(text, location[0], location[1], location[2]);
    }
    if (key == keys.usableRadius) {
        return ParseFloat(text, usableRadius);
    }
    if (auto it = keys.flags.find(key); it != keys.flags.end()) {
        return ParseFlag(text, zoneFlags, 1u << it->second);
    }
    return Properties::SetProperty(key, text);
}
