#include "knobjects/shared/vehicles/VehicleCargoMountPointProperties.h"

#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {
struct CargoPointKeys {
    StringRef mountRadius{"mountradius"};
    StringRef mountRejectAngle{"mountrejectangle"};
    StringRef mountRejectDistance{"mountrejectdist"};
    StringRef dismountDistance{"dismountdist"};
    StringRef name{"name"};
    StringRef stopPointOffset{"stoppointoffset"};
    StringRef sidewaysOccupants{"sidewaysoccupants"};
};

const CargoPointKeys& Keys() {
    static const CargoPointKeys keys;
    return keys;
}

bool ParseWithSquare(const char* text, float& value, float& square) {
    if (!Properties::ParseFloat(text, value)) {
        return false;
    }
    square = value * value;
    return true;
}
}  // namespace FILE_LOCAL
}  // namespace

VehicleCargoMountPointProperties::VehicleCargoMountPointProperties() {
    FILE_LOCAL::Keys();
}

VehicleCargoMountPointProperties::~VehicleCargoMountPointProperties() = default;

bool VehicleCargoMountPointProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    const d::CargoPointKeys& keys = d::Keys();
    if (key == keys.mountRadius) {
        return d::ParseWithSquare(text, mountRadius, mountRadiusSquared);
    }
    if (key == keys.mountRejectAngle) {
        return ParseAngle(text, mountRejectAngle);
    }
    if (key == keys.mountRejectDistance) {
        return d::ParseWithSquare(text, mountRejectDistance, mountRejectDistanceSquared);
    }
    if (key == keys.dismountDistance) {
        return d::ParseWithSquare(text, dismountDistance, dismountDistanceSquared);
    }
    if (key == keys.name) {
        return ParseStringRef(text, name);
    }
    if (key == keys.stopPointOffset) {
        return ParseVector3(text, stopPointOffset[0], stopPointOffset[1], stopPointOffset[2]);
    }
    if (key == keys.sidewaysOccupants) {
        return ParseStringRefVector(text, sidewaysOccupants,
                                    "lib/knobjects/shared/VehicleCargoMountPointProperties");
    }
    return Properties::SetProperty(key, text);
}
