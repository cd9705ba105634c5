#include "knobjects/shared/vehicles/VehicleMountZoneProperties.h"

#include "core/FileLocal.h"

#include <algorithm>
#include <cstring>

namespace {
namespace FILE_LOCAL {
struct MountZoneKeys {
    StringRef mountPointIndexes{"mountpointindexes"};
    StringRef name{"name"};
    StringRef location{"location"};
    StringRef usableRadius{"usableradius"};
    StringRef mirrorYPosForDismount{"mirroryposfordismount"};
};

const MountZoneKeys& Keys() {
    static const MountZoneKeys keys;
    return keys;
}
}  // namespace FILE_LOCAL
}  // namespace

VehicleMountZoneProperties::VehicleMountZoneProperties() {
    FILE_LOCAL::Keys();
}

VehicleMountZoneProperties::~VehicleMountZoneProperties() = default;

void VehicleMountZoneProperties::ParseMountPointIndexes(const char* text) {
    const char* value = text != nullptr ? text : "";
    const char* range = std::strstr(value, "range");
    if (range == nullptr) {
        mountPointIndexes.clear();
        ParseIntegerVector(value, mountPointIndexes);
        return;
    }
    std::vector<int32_t> bounds;
    ParseIntegerVector(range + std::strlen("range"), bounds);
    if (bounds.size() != 2 || bounds[0] >= bounds[1]) {
        return;
    }
    // Only numbers that can name a seat are added, so a wide range cannot
    // make the list grow without bound.
    const int64_t first = std::max<int64_t>(bounds[0], 1);
    const int64_t end = std::min<int64_t>(bounds[1], int64_t{kMaxSeatNumber} + 1);
    for (int64_t n = first; n < end; ++n) {
        mountPointIndexes.push_back(static_cast<int32_t>(n));
    }
}

bool VehicleMountZoneProperties::SetProperty(StringRef key, const char* text) {
    const auto& keys = FILE_LOCAL::Keys();
    if (key == keys.mountPointIndexes) {
        ParseMountPointIndexes(text);
        return true;
    }
    if (key == keys.name) {
        return ParseStringRef(text, name);
    }
    if (key == keys.location) {
        return ParseVector3(text, location[0], location[1], location[2]);
    }
    if (key == keys.usableRadius) {
        return ParseFloat(text, usableRadius);
    }
    if (key == keys.mirrorYPosForDismount) {
        return ParseBoolean(text, mirrorYPosForDismount);
    }
    return Properties::SetProperty(key, text);
}
