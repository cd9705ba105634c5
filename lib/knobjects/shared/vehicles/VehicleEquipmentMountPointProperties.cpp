#include "knobjects/shared/vehicles/VehicleEquipmentMountPointProperties.h"

#include "core/FileLocal.h"

#include <map>

namespace {
namespace FILE_LOCAL {
struct EquipmentPointKeys {
    StringRef name{"name"};
    StringRef type{"type"};
    StringRef equipmentMountPointIndexes{"equipmentmountpointindexes"};
    StringRef location{"location"};
    StringRef usableRadius{"usableradius"};
    std::map<StringRef, uint32_t> flags;

    EquipmentPointKeys() {
        const char* const flagKeys[] = {"deploysthevehicle", "usercanaccess", "createwhenneeded",
                                        "usablewhileflying"};
        for (uint32_t bit = 0; bit < 4; ++bit) {
            flags.emplace(InternName(flagKeys[bit]), bit);
        }
    }
};

const EquipmentPointKeys& Keys() {
    static const EquipmentPointKeys keys;
    return keys;
}
}  // namespace FILE_LOCAL
}  // namespace

VehicleEquipmentMountPointProperties::VehicleEquipmentMountPointProperties() {
    FILE_LOCAL::Keys();
}

VehicleEquipmentMountPointProperties::~VehicleEquipmentMountPointProperties() = default;

bool VehicleEquipmentMountPointProperties::SetProperty(StringRef key, const char* text) {
    const auto& keys = FILE_LOCAL::Keys();
    if (key == keys.name) {
        return ParseStringRef(text, name);
    }
    if (key == keys.type) {
        return ParseStringRef(text, type);
    }
    if (key == keys.equipmentMountPointIndexes) {
        // Parsed into the existing list: a repeated key adds its numbers.
        return ParseIntegerVector(text, equipmentMountPointIndexes,
                                  "lib/knobjects/shared/VehicleEquipmentMountPointProperties");
    }
    if (key == keys.location) {
        return ParseVector3(text, location[0], location[1], location[2]);
    }
    if (key == keys.usableRadius) {
        return ParseFloat(text, usableRadius);
    }
    if (auto it = keys.flags.find(key); it != keys.flags.end()) {
        return ParseFlag(text, equipmentFlags, 1u << it->second);
    }
    return Properties::SetProperty(key, text);
}
