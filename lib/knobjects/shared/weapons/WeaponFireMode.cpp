#include "knobjects/shared/weapons/WeaponFireMode.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <map>
#include <string>

#include "core/FileLocal.h"
#include "knobjects/shared/avatar/AwardPropertyManager.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/items/NumberedKey.h"
#include "knobjects/shared/properties/Properties.h"

namespace {
namespace FILE_LOCAL {
using WFM = WeaponFireMode;

enum class SubKeyKind { kUnsigned, kInteger, kFloat, kFlag, kName, kAmmoTypes };

struct SubKey {
    SubKeyKind kind;
    uint32_t WFM::*unsignedField = nullptr;
    int32_t WFM::*intField = nullptr;
    float WFM::*floatField = nullptr;
    StringRef WFM::*nameField = nullptr;
    uint32_t bit = 0;
};

SubKey FireModeUnsigned(uint32_t WFM::*field) {
    SubKey k{SubKeyKind::kUnsigned};
    k.unsignedField = field;
    return k;
}
SubKey FireModeInteger(int32_t WFM::*field) {
    SubKey k{SubKeyKind::kInteger};
    k.intField = field;
    return k;
}
SubKey FireModeFloat(float WFM::*field) {
    SubKey k{SubKeyKind::kFloat};
    k.floatField = field;
    return k;
}
SubKey FireModeFlag(uint32_t bit) {
    SubKey k{SubKeyKind::kFlag};
    k.bit = bit;
    return k;
}
SubKey FireModeName(StringRef WFM::*field) {
    SubKey k{SubKeyKind::kName};
    k.nameField = field;
    return k;
}

// Sub-keys are compared as text ignoring case: the table is keyed by the
// lower-case spelling.
struct FireModeKeys {
    std::map<std::string, SubKey> exact;

    FireModeKeys() {
        const std::pair<const char*, SubKey> table[] = {
            {"ammo_max", FireModeUnsigned(&WFM::ammoMax)},
            {"alternate_ammo_max", FireModeUnsigned(&WFM::alternateAmmoMax)},
            {"ammopershot", FireModeInteger(&WFM::ammoPerShot)},
            {"chargetime", FireModeUnsigned(&WFM::chargeTime)},
            {"charge_drain_interval", FireModeUnsigned(&WFM::chargeDrainInterval)},
            {"shotsperround", FireModeUnsigned(&WFM::shotsPerRound)},
            {"shotspread", FireModeFloat(&WFM::shotSpread)},
            {"refiretime", FireModeFloat(&WFM::refireTime)},
            {"recoil", FireModeFloat(&WFM::recoil)},
            {"reloadtime", FireModeFloat(&WFM::reloadTime)},
            {"activation_time", FireModeUnsigned(&WFM::activationTime)},
            {"autolock", FireModeFlag(WFM::kAutolock)},
            {"use_effect_raytrace", FireModeFlag(WFM::kUseEffectRaytrace)},
            {"fire_delay_spinup", FireModeFlag(WFM::kFireDelaySpinup)},
            {"autolockangle", FireModeFloat(&WFM::autolockAngle)},
            {"autolockrange", FireModeFloat(&WFM::autolockRange)},
            {"autolockcycletime", FireModeFloat(&WFM::autolockCycleTime)},
            {"autolockrecycletime", FireModeFloat(&WFM::autolockRecycleTime)},
            {"defaultcof", FireModeFloat(&WFM::defaultCof)},
            {"crouchcof", FireModeFloat(&WFM::crouchCof)},
            {"maxcof", FireModeFloat(&WFM::maxCof)},
            {"cofrecovery", FireModeFloat(&WFM::cofRecovery)},
            {"max_shots_per_burst_before_cof_penalty",
             FireModeUnsigned(&WFM::maxShotsPerBurstBeforeCofPenalty)},
            {"burst_refire_slop", FireModeUnsigned(&WFM::burstRefireSlop)},
            {"ammo_types", SubKey{SubKeyKind::kAmmoTypes}},
            {"deployed_weapon", FireModeName(&WFM::deployedWeapon)},
            {"change_ammo_cert", FireModeName(&WFM::changeAmmoCert)},
            {"use_common_ammo", FireModeFlag(WFM::kUseCommonAmmo)},
            {"projectile_index", FireModeUnsigned(&WFM::projectileIndex)},
            {"autofirecount", FireModeUnsigned(&WFM::autofireCount)},
            {"autofiretime", FireModeUnsigned(&WFM::autofireTime)},
            {"add_velocity", FireModeFloat(&WFM::addVelocity)},
            {"fire_delay", FireModeUnsigned(&WFM::fireDelay)},
            {"is_special", FireModeFlag(WFM::kIsSpecial)},
            {"additionalrefiredelay", FireModeFloat(&WFM::additionalRefireDelay)},
            {"unique", FireModeFlag(WFM::kUnique)},
            {"range_offset", FireModeFloat(&WFM::rangeOffset)},
            {"stamina_drain", FireModeInteger(&WFM::staminaDrain)},
            {"stamina_required", FireModeInteger(&WFM::staminaRequired)},
            {"continuous_use", FireModeFlag(WFM::kContinuousUse)},
            {"hasinfiniteammo", FireModeFlag(WFM::kHasInfiniteAmmo)},
        };
        for (const auto& [name, key] : table) {
            exact.emplace(name, key);
        }
    }
};

const FireModeKeys& Keys() {
    static const FireModeKeys keys;
    return keys;
}

std::string LowerCase(const char* text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

constexpr const char* kRequirementCertification = "requirement_certification";
constexpr const char* kRequirementAward = "requirement_award";
constexpr const char* kAddDamage = "add_damage";
constexpr const char* kZoomLevel = "zoomlevel";
constexpr const char* kSource = "lib/knobjects/shared/WeaponFireMode";
}  // namespace FILE_LOCAL
}  // namespace

WeaponFireMode::WeaponFireMode()
    : deployedWeapon(StringRef::EmptyName()),
      changeAmmoCert(StringRef::EmptyName()),
      zoomLevels{1.0f} {
    FILE_LOCAL::Keys();
}

WeaponFireMode::~WeaponFireMode() = default;

bool WeaponFireMode::SetProperty(const char* subKey, const char* text) {
    namespace d = FILE_LOCAL;
    if (subKey == nullptr || *subKey == 0) {
        return false;
    }
    const auto& exact = d::Keys().exact;
    auto it = exact.find(d::LowerCase(subKey));
    if (it == exact.end()) {
        return SetNumbered(subKey, text);
    }
    const d::SubKey& key = it->second;
    switch (key.kind) {
        case d::SubKeyKind::kUnsigned:
            return Properties::ParseUnsigned(text, this->*key.unsignedField);
        case d::SubKeyKind::kInteger:
            return Properties::ParseInteger(text, this->*key.intField);
        case d::SubKeyKind::kFloat:
            return Properties::ParseFloat(text, this->*key.floatField);
        case d::SubKeyKind::kName:
            return Properties::ParseStringRef(text, this->*key.nameField);
        case d::SubKeyKind::kFlag: {
            bool on = false;
            if (!Properties::ParseBoolean(text, on)) {
                return false;
            }
            flags.set(key.bit, on);
            return true;
        }
        case d::SubKeyKind::kAmmoTypes:
            ammoTypes.clear();
            return Properties::ParseStringRefVector(text, ammoTypes, d::kSource);
    }
    return false;
}

bool WeaponFireMode::SetNumbered(const char* subKey, const char* text) {
    namespace d = FILE_LOCAL;
    uint32_t index = 0;
    const char* rest = nullptr;
    if (NumberedKey::HasPrefix(subKey, d::kRequirementCertification)) {
        if (NumberedKey::ReadRequired(subKey + std::strlen(d::kRequirementCertification), index,
                                      rest)) {
            return SetRequirementCertifications(static_cast<int32_t>(index), text);
        }
        return false;
    }
    if (NumberedKey::HasPrefix(subKey, d::kRequirementAward)) {
        if (NumberedKey::ReadRequired(subKey + std::strlen(d::kRequirementAward), index, rest)) {
            return SetRequirementAwards(static_cast<int32_t>(index), text);
        }
        return false;
    }
    if (NumberedKey::HasPrefix(subKey, d::kAddDamage)) {
        if (!NumberedKey::ReadOrZero(subKey + std::strlen(d::kAddDamage), index, rest)) {
            return false;
        }
        if (addDamage.size() < index + 1u) {
            addDamage.resize(index + 1u, 0);
        }
        return Properties::ParseInteger(text, addDamage[index]);
    }
    if (NumberedKey::HasPrefix(subKey, d::kZoomLevel)) {
        float value = 0.0f;
        if (!Properties::ParseFloat(text, value) ||
            NumberedKey::Read(subKey + std::strlen(d::kZoomLevel), index, rest) !=
                NumberedKey::Result::kIndex) {
            return false;
        }
        if (zoomLevels.size() < index + 1u) {
            zoomLevels.resize(index + 1u, 0.0f);
        }
        zoomLevels[index] = value;
        return true;
    }
    return false;
}

PurchaseRequirement& WeaponFireMode::FindOrAddRequirement(int32_t number) {
    for (PurchaseRequirement& requirement : requirements) {
        if (requirement.number == number) {
            return requirement;
        }
    }
    requirements.emplace_back();
    requirements.back().number = number;
    return requirements.back();
}

bool WeaponFireMode::SetRequirementCertifications(int32_t number, const char* text) {
    PurchaseRequirement& requirement = FindOrAddRequirement(number);
    requirement.certifications.reset();
    std::vector<StringRef> names;
    Properties::ParseStringRefVector(text, names, FILE_LOCAL::kSource);
    for (StringRef name : names) {
        const int32_t certification = GetCertificationId(name);
        if (certification >= 0 && certification < kCertificationCount) {
            requirement.certifications.set(static_cast<size_t>(certification));
        }
    }
    return true;
}

bool WeaponFireMode::SetRequirementAwards(int32_t number, const char* text) {
    PurchaseRequirement& requirement = FindOrAddRequirement(number);
    requirement.awards.clear();
    std::vector<StringRef> names;
    Properties::ParseStringRefVector(text, names, FILE_LOCAL::kSource);
    AwardPropertyManager* awards = AwardPropertyManager::Instance();
    for (StringRef name : names) {
        const int32_t award = awards != nullptr ? awards->GetAwardNumber(name) : -1;
        if (award != -1) {
            requirement.awards.push_back(award);
        }
    }
    return true;
}
