#include "knobjects/shared/vehicles/VehicleAvatarMountPointProperties.h"

#include "core/FileLocal.h"

#include <strings.h>

#include <cstring>
#include <map>

namespace {
namespace FILE_LOCAL {
struct SeatKeys {
    StringRef validArmorTypes{"validarmortypes"};
    StringRef duplicateIndexes{"duplicateindexes"};
    StringRef weaponMountPointIndexes{"weaponmountpointindexes"};
    StringRef name{"name"};
    StringRef viewPoint{"viewpoint"};
    StringRef viewPointOrientation{"viewpointorientation"};
    StringRef viewPointBone{"viewpointbone"};
    StringRef alternateViewPoint{"viewpoint_alternate"};
    StringRef alternateViewPointOrientation{"viewpoint_alternateorientation"};
    StringRef alternateViewPointBone{"viewpoint_alternatebone"};
    StringRef splashDamagePercentage{"splashdamagepercentage"};
    std::map<StringRef, uint32_t> flags;

    SeatKeys() {
        const std::pair<const char*, uint32_t> flagKeys[] = {
            {"isdriver", 0},  {"isgunner", 1},       {"isbomber", 2},
            {"duplicate", 3}, {"needsstatesent", 4}, {"bailing_capable_of_malfunctioning", 5},
        };
        for (const auto& [key, bit] : flagKeys) {
            flags.emplace(InternName(key), bit);
        }
    }
};

const SeatKeys& Keys() {
    static const SeatKeys keys;
    return keys;
}

struct ArmorWord {
    const char* word;
    uint32_t bit;
};
constexpr ArmorWord kArmorWords[] = {{"std", 4}, {"stl", 3}, {"lit", 0}, {"med", 1}, {"hev", 2}};
constexpr size_t kWeaponLinkPrefixLength = 11;
}  // namespace FILE_LOCAL
}  // namespace

VehicleAvatarMountPointProperties::VehicleAvatarMountPointProperties() {
    FILE_LOCAL::Keys();
}

VehicleAvatarMountPointProperties::~VehicleAvatarMountPointProperties() = default;

bool VehicleAvatarMountPointProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    const d::SeatKeys& keys = d::Keys();
    if (key == keys.validArmorTypes) {
        ParseArmorTypes(text);
        return true;
    }
    if (key == keys.duplicateIndexes) {
        duplicateIndexes.clear();
        return ParseIntegerVector(text, duplicateIndexes);
    }
    if (key == keys.weaponMountPointIndexes) {
        weaponMountPointIndexes.clear();
        return ParseIntegerVector(text, weaponMountPointIndexes);
    }
    if (auto it = keys.flags.find(key); it != keys.flags.end()) {
        return ParseFlag(text, seatFlags, 1u << it->second);
    }
    if (key == keys.name) {
        return ParseStringRef(text, name);
    }
    if (key == keys.viewPoint) {
        return ParseVector3(text, viewPoint[0], viewPoint[1], viewPoint[2]);
    }
    if (key == keys.viewPointOrientation) {
        return ParseAngle3(text, viewPointOrientation[0], viewPointOrientation[1],
                           viewPointOrientation[2]);
    }
    if (key == keys.viewPointBone) {
        return ParseStringRef(text, viewPointBone);
    }
    if (key == keys.alternateViewPoint) {
        return ParseVector3(text, alternateViewPoint[0], alternateViewPoint[1],
                            alternateViewPoint[2]);
    }
    if (key == keys.alternateViewPointOrientation) {
        return ParseAngle3(text, alternateViewPointOrientation[0], alternateViewPointOrientation[1],
                           alternateViewPointOrientation[2]);
    }
    if (key == keys.alternateViewPointBone) {
        return ParseStringRef(text, alternateViewPointBone);
    }
    if (key == keys.splashDamagePercentage) {
        return ParseFloat(text, splashDamagePercentage);
    }
    if (strncasecmp(key.c_str(), "weapon_link", d::kWeaponLinkPrefixLength) == 0) {
        ParseWeaponLink(text);
        return true;
    }
    return Properties::SetProperty(key, text);
}

void VehicleAvatarMountPointProperties::ParseArmorTypes(const char* text) {
    namespace d = FILE_LOCAL;
    std::vector<StringRef> words;
    ParseStringRefVector(text, words);
    bool allow = true;
    for (const StringRef& word : words) {
        const char* w = word.c_str();
        if (std::strlen(w) < 3) {
            continue;
        }
        if (std::strcmp(w + 3, "+") == 0) {
            allow = true;
        } else if (std::strcmp(w + 3, "-") == 0) {
            allow = false;
        }
        for (const d::ArmorWord& armor : d::kArmorWords) {
            if (strncasecmp(w, armor.word, 3) == 0) {
                if (allow) {
                    validArmorTypes |= 1u << armor.bit;
                } else {
                    validArmorTypes &= ~(1u << armor.bit);
                }
                break;
            }
        }
    }
}

void VehicleAvatarMountPointProperties::ParseWeaponLink(const char* text) {
    std::vector<StringRef> words;
    ParseStringRefVector(text, words);
    if (words.size() == 2) {
        weaponLinks.emplace(words[0], words[1]);
    }
}

bool VehicleAvatarMountPointProperties::AreWeaponsLinked(StringRef a, StringRef b) const {
    return weaponLinks.count({a, b}) != 0 || weaponLinks.count({b, a}) != 0;
}

void VehicleAvatarMountPointProperties::CopyTo(VehicleAvatarMountPointProperties* other) const {
    if (other == nullptr || other == this) {
        return;
    }
    constexpr uint32_t kCopiedFlags =
        (1u << kIsDriver) | (1u << kIsGunner) | (1u << kIsBomber) | (1u << kNeedsStateSent);
    other->name = name;
    if (!weaponMountPointIndexes.empty()) {
        other->weaponMountPointIndexes = weaponMountPointIndexes;
    }
    other->seatFlags = (other->seatFlags & ~kCopiedFlags) | (seatFlags & kCopiedFlags);
    for (int i = 0; i < 3; ++i) {
        other->viewPoint[i] = viewPoint[i];
        other->viewPointOrientation[i] = viewPointOrientation[i];
        other->alternateViewPoint[i] = alternateViewPoint[i];
        other->alternateViewPointOrientation[i] = alternateViewPointOrientation[i];
    }
    other->viewPointBone = viewPointBone;
    other->alternateViewPointBone = alternateViewPointBone;
    other->splashDamagePercentage = splashDamagePercentage;
    other->validArmorTypes = validArmorTypes;
}
