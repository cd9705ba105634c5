#include "knobjects/shared/vehicles/FrameVehicleProperties.h"

#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {
struct FrameKeys {
    StringRef bfmShieldMaxValue{"bfm_shield_max_value"};
    StringRef deathLargeExplosionInterval{"death_large_explosion_interval"};
    StringRef leftFootPosition{"left_foot_position"};
    StringRef rightFootPosition{"right_foot_position"};
};

const FrameKeys& Keys() {
    static const FrameKeys keys;
    return keys;
}
}  // namespace FILE_LOCAL
}  // namespace

FrameVehicleProperties::FrameVehicleProperties() {
    FILE_LOCAL::Keys();
}

FrameVehicleProperties::~FrameVehicleProperties() = default;

bool FrameVehicleProperties::SetProperty(StringRef key, const char* text) {
    const auto& keys = FILE_LOCAL::Keys();
    if (key == keys.bfmShieldMaxValue) {
        return ParseUnsigned(text, bfmShieldMaxValue);
    }
    if (key == keys.deathLargeExplosionInterval) {
        return ParseFloat(text, deathLargeExplosionInterval);
    }
    if (key == keys.leftFootPosition) {
        return ParseVector3(text, leftFootPosition[0], leftFootPosition[1], leftFootPosition[2]);
    }
    if (key == keys.rightFootPosition) {
        return ParseVector3(text, rightFootPosition[0], rightFootPosition[1], rightFootPosition[2]);
    }
    return VehicleProperties::SetProperty(key, text);
}
