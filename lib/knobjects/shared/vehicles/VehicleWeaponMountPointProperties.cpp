#include "knobjects/shared/vehicles/VehicleWeaponMountPointProperties.h"

#include <map>

#include "core/FileLocal.h"
#include "knobjects/shared/vehicles/VehicleMountAngles.h"

namespace {
namespace FILE_LOCAL {
using WMP = VehicleWeaponMountPointProperties;

struct WeaponMountKeys {
    std::map<StringRef, std::vector<int32_t> WMP::*> arcs;
    StringRef invertUpDown{"InvertUpDown"};
    StringRef mountableTypes{"mountable_types"};
    StringRef name{"name"};
    StringRef boneOrientation{"boneorientation"};
    std::map<StringRef, float WMP::*> floats;
    StringRef boneAvatarRotatesAbout{"boneavatarrotatesabout"};
    StringRef defaultOrientation{"defaultorientation"};
    std::map<StringRef, uint32_t> flags;

    WeaponMountKeys() {
        arcs.emplace(InternName("leftaof"), &WMP::leftArcsOfFire);
        arcs.emplace(InternName("rightaof"), &WMP::rightArcsOfFire);
        arcs.emplace(InternName("upaof"), &WMP::upArcsOfFire);
        arcs.emplace(InternName("downaof"), &WMP::downArcsOfFire);
        floats.emplace(InternName("elevationmax"), &WMP::elevationMax);
        floats.emplace(InternName("elevationmin"), &WMP::elevationMin);
        floats.emplace(InternName("elevationrate"), &WMP::elevationRate);
        const char* const flagKeys[] = {
            "updownusesy",
            "canelevate",
            "rotateavatarwithpoint",
            "isindependentturret",
            "upaofisspeeddependent",
            "downaofisspeeddependent",
            "leftaofisspeeddependent",
            "rightaofisspeeddependent",
        };
        for (uint32_t bit = 0; bit < 8; ++bit) {
            flags.emplace(InternName(flagKeys[bit]), bit);
        }
    }
};

const WeaponMountKeys& Keys() {
    static const WeaponMountKeys keys;
    return keys;
}
}  // namespace FILE_LOCAL
}  // namespace

VehicleWeaponMountPointProperties::VehicleWeaponMountPointProperties() {
    FILE_LOCAL::Keys();
}

VehicleWeaponMountPointProperties::~VehicleWeaponMountPointProperties() = default;

bool VehicleWeaponMountPointProperties::ParseArcsOfFire(const char* text,
                                                        std::vector<int32_t>& arcs) {
    std::vector<int32_t> degrees;
    ParseIntegerVector(text, degrees);
    if (degrees.empty()) {
        return false;
    }
    arcs.clear();
    for (int32_t value : degrees) {
        int32_t angle = 0;
        VehicleMountDegreesToAngle(value, angle);
        arcs.push_back(angle);
    }
    return true;
}

bool VehicleWeaponMountPointProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    const d::WeaponMountKeys& keys = d::Keys();
    if (auto it = keys.arcs.find(key); it != keys.arcs.end()) {
        return ParseArcsOfFire(text, this->*(it->second));
    }
    if (key == keys.invertUpDown) {
        invertUpDown.clear();
        return ParseBooleanVector(text, invertUpDown);
    }
    if (key == keys.mountableTypes) {
        mountableTypes.clear();
        return ParseStringRefVector(text, mountableTypes);
    }
    if (key == keys.name) {
        return ParseStringRef(text, name);
    }
    if (key == keys.boneOrientation) {
        return ParseAngle3(text, boneOrientation[0], boneOrientation[1], boneOrientation[2]);
    }
    if (auto it = keys.floats.find(key); it != keys.floats.end()) {
        return ParseFloat(text, this->*(it->second));
    }
    if (key == keys.boneAvatarRotatesAbout) {
        return ParseStringRef(text, boneAvatarRotatesAbout);
    }
    if (key == keys.defaultOrientation) {
        return ParseAngle3(text, defaultOrientation[0], defaultOrientation[1],
                           defaultOrientation[2]);
    }
    if (auto it = keys.flags.find(key); it != keys.flags.end()) {
        return ParseFlag(text, mountFlags, 1u << it->second);
    }
    return Properties::SetProperty(key, text);
}
