#include "knobjects/shared/buildings/BuildingAvatarMountZoneProperties.h"

#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {
struct BuildingZoneKeys {
    StringRef location{"location"};
    StringRef zOrient{"zorient"};
};

const BuildingZoneKeys& Keys() {
    static const BuildingZoneKeys keys;
    return keys;
}
}  // namespace FILE_LOCAL
}  // namespace

BuildingAvatarMountZoneProperties::BuildingAvatarMountZoneProperties() {
    FILE_LOCAL::Keys();
}

BuildingAvatarMountZoneProperties::~BuildingAvatarMountZoneProperties() = default;

bool BuildingAvatarMountZoneProperties::SetProperty(StringRef key, const char* text) {
    const auto& keys = FILE_LOCAL::Keys();
    if (key == keys.location) {
        return ParseVector3(text, location[0], location[1], location[2]);
    }
    if (key == keys.zOrient) {
        return ParseAngle(text, zOrient);
    }
    return Properties::SetProperty(key, text);
}
