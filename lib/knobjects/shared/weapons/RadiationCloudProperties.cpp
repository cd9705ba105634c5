/*
 * Parses the two radiation-cloud keys into typed numbers and passes everything except the grief
 * interval on to the game-object record. The constructor touches the shared key table, so the
 * table is built before an object can be asked to match a key against it.
 */
#include "knobjects/shared/weapons/RadiationCloudProperties.h"

#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {
struct RadiationCloudKeys {
    StringRef lifespan{"lifespan"};
    StringRef griefInterval{"grief_interval"};
};

const RadiationCloudKeys& Keys() {
    static const RadiationCloudKeys keys;
    return keys;
}
}  // namespace FILE_LOCAL
}  // namespace

RadiationCloudProperties::RadiationCloudProperties() {
    FILE_LOCAL::Keys();
}

RadiationCloudProperties::~RadiationCloudProperties() = default;

bool RadiationCloudProperties::SetProperty(StringRef key, const char* text) {
    const FILE_LOCAL::RadiationCloudKeys& keys = FILE_LOCAL::Keys();
    if (key == keys.lifespan) {
        ParseUnsigned(text, lifespan);
    } else if (key == keys.griefInterval) {
        ParseUnsigned(text, griefInterval);
        return true;
    }
    return GameObjectProperties::SetProperty(key, text);
}
