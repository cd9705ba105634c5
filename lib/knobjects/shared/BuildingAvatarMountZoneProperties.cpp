/*
 * Reads the place and heading of one mount zone from its sub-keys. BuildingProperties strips the
 * zone number off a key before it calls SetProperty here.
 */
#include "knobjects/shared/BuildingAvatarMountZoneProperties.h"

namespace buildingavatarmountzone_detail {
struct BuildingZoneKeys {
    StringRef location{"location"};
    StringRef zOrient{"zorient"};
};

const BuildingZoneKeys& Keys() {
    static const BuildingZoneKeys keys;
    return keys;
}
}  // namespace buildingavatarmountzone_detail

BuildingAvatarMountZoneProperties::BuildingAvatarMountZoneProperties() {
    // Builds the shared key names with the first zone, ahead of any lookup.
    buildingavatarmountzone_detail::Keys();
}

BuildingAvatarMountZoneProperties::~BuildingAvatarMountZoneProperties() = default;

bool BuildingAvatarMountZoneProperties::SetProperty(StringRef key, const char* text) {
    const auto& keys = buildingavatarmountzone_detail::Keys();
    if (key == keys.location) {
        // The parser's answer is returned, so a bad vector is reported to the caller.
        return ParseVector3(text, location[0], location[1], location[2]);
    }
    if (key == keys.zOrient) {
        return ParseAngle(text, zOrient);
    }
    return Properties::SetProperty(key, text);
}
