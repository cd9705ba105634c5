/*
 * Parses the radiation cloud's own keys into unsigned fields and hands keys it does not know to
 * GameObjectProperties::SetProperty.
 */
#include "knobjects/shared/RadiationCloudProperties.h"

namespace radiationcloudproperties_detail {
struct RadiationCloudKeys {
    StringRef lifespan{"lifespan"};
    StringRef griefInterval{"grief_interval"};
};

const RadiationCloudKeys& Keys() {
    static const RadiationCloudKeys keys;
    return keys;
}
}  // namespace radiationcloudproperties_detail

RadiationCloudProperties::RadiationCloudProperties() {
    // Touching the keys here builds the static before this constructor ends, so it outlives a
    // record that is itself static.
    radiationcloudproperties_detail::Keys();
}

RadiationCloudProperties::~RadiationCloudProperties() = default;

bool RadiationCloudProperties::SetProperty(StringRef key, const char* text) {
    const radiationcloudproperties_detail::RadiationCloudKeys& keys =
        radiationcloudproperties_detail::Keys();
    if (key == keys.lifespan) {
        ParseUnsigned(text, lifespan);
    } else if (key == keys.griefInterval) {
        ParseUnsigned(text, griefInterval);
        return true;
    }
    return GameObjectProperties::SetProperty(key, text);
}
