/*
 * Turns the text properties of one fire mode into typed fields. SetProperty interns the sub-key
 * and looks it up in a table that is built once and shared by the instances; the row found there
 * reads the text into a field or flag bit. Keys the table lacks go to SetNumbered, which matches a
 * prefix and reads the number behind it. That path serves certification and award requirements,
 * damage slots and zoom levels. Both kinds of requirement go through FindOrAddRequirement, so keys
 * with the same number fill one PurchaseRequirement, whichever comes first.
 */
#include "knobjects/shared/weapons/WeaponFireMode.h"

#include <cstring>

#include "core/FileLocal.h"
#include "knobjects/shared/avatar/AwardPropertyManager.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/items/InventoryObjectProperties.h"
#include "knobjects/shared/items/NumberedKey.h"
#include "knobjects/shared/properties/Properties.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using WFM = WeaponFireMode;

using SubKey = PropertyFieldKey<WFM>;

// The argument is a bit position in flags, not a mask: kUnique is passed as 5, not 32.
SubKey FireModeFlag(uint32_t bit) {
    return SubKey::FlagBit{bit};
}

// Sub-keys are atoms as the record's keys are, so any spelling finds its row.
const RecordKeyTable<WFM>& Keys() {
    // The lambda runs on the first call only, and the finished table then lives until the program
    // ends. A new plain property needs just a field and a row here.
    static const RecordKeyTable<WFM> keys = [] {
        // A row names either a member of the record or a flag bit. Keys that carry a number are
        // absent because their text varies; SetNumbered handles them.
        const std::pair<const char*, SubKey> table[] = {
            {"ammo_max", &WFM::ammoMax},
            {"alternate_ammo_max", &WFM::alternateAmmoMax},
            {"ammopershot", &WFM::ammoPerShot},
            {"chargetime", &WFM::chargeTime},
            {"charge_drain_interval", &WFM::chargeDrainInterval},
            {"shotsperround", &WFM::shotsPerRound},
            {"shotspread", &WFM::shotSpread},
            {"refiretime", &WFM::refireTime},
            {"recoil", &WFM::recoil},
            {"reloadtime", &WFM::reloadTime},
            {"activation_time", &WFM::activationTime},
            {"autolock", FireModeFlag(WFM::kAutolock)},
            {"use_effect_raytrace", FireModeFlag(WFM::kUseEffectRaytrace)},
            {"fire_delay_spinup", FireModeFlag(WFM::kFireDelaySpinup)},
            {"autolockangle", &WFM::autolockAngle},
            {"autolockrange", &WFM::autolockRange},
            {"autolockcycletime", &WFM::autolockCycleTime},
            {"autolockrecycletime", &WFM::autolockRecycleTime},
            {"defaultcof", &WFM::defaultCof},
            {"crouchcof", &WFM::crouchCof},
            {"maxcof", &WFM::maxCof},
            {"cofrecovery", &WFM::cofRecovery},
            {"max_shots_per_burst_before_cof_penalty", &WFM::maxShotsPerBurstBeforeCofPenalty},
            {"burst_refire_slop", &WFM::burstRefireSlop},
            {"ammo_types", &WFM::ammoTypes},
            {"deployed_weapon", &WFM::deployedWeapon},
            {"change_ammo_cert", &WFM::changeAmmoCert},
            {"use_common_ammo", FireModeFlag(WFM::kUseCommonAmmo)},
            {"projectile_index", &WFM::projectileIndex},
            {"autofirecount", &WFM::autofireCount},
            {"autofiretime", &WFM::autofireTime},
            {"add_velocity", &WFM::addVelocity},
            {"fire_delay", &WFM::fireDelay},
            {"is_special", FireModeFlag(WFM::kIsSpecial)},
            {"additionalrefiredelay", &WFM::additionalRefireDelay},
            {"unique", FireModeFlag(WFM::kUnique)},
            {"range_offset", &WFM::rangeOffset},
            {"stamina_drain", &WFM::staminaDrain},
            {"stamina_required", &WFM::staminaRequired},
            {"continuous_use", FireModeFlag(WFM::kContinuousUse)},
            {"hasinfiniteammo", FireModeFlag(WFM::kHasInfiniteAmmo)},
        };
        RecordKeyTable<WFM> t;
        for (const auto& [name, key] : table) {
            t.Add(name, key);
        }
        return t;
    }();
    return keys;
}

// Each is only the fixed part of a key; the number is read from the text right after it. None of
// the three is a prefix of another, so the order in which SetNumbered tests them does not matter.
constexpr const char* kRequirementCertification = "requirement_certification";
constexpr const char* kRequirementAward = "requirement_award";
constexpr const char* kAddDamage = "add_damage";
constexpr const char* kSource = "lib/knobjects/shared/WeaponFireMode";
}  // namespace FILE_LOCAL
}  // namespace

// A new mode has one zoom level of 1.0, so the list is not empty before a record sets it.
WeaponFireMode::WeaponFireMode()
    : deployedWeapon(StringRef::EmptyName()),
      changeAmmoCert(StringRef::EmptyName()),
      zoomLevels{1.0f} {
    // Builds the key table with the first fire mode constructed instead of leaving that to the
    // first SetProperty call.
    FILE_LOCAL::Keys();
}

WeaponFireMode::~WeaponFireMode() = default;

bool WeaponFireMode::SetProperty(const char* subKey, const char* text) {
    namespace d = FILE_LOCAL;
    if (subKey == nullptr || *subKey == 0) {
        return false;
    }
    // A key found in the table is settled there: the row's result is returned even when it is
    // false, and the numbered keys are not tried. The flags go in separately because flag rows
    // write to that bitset.
    if (const auto* row = d::Keys().Find(InternName(subKey))) {
        return row->Read(*this, text, flags);
    }
    return SetNumbered(subKey, text);
}

bool WeaponFireMode::SetNumbered(const char* subKey, const char* text) {
    namespace d = FILE_LOCAL;
    uint32_t index = 0;
    const char* rest = nullptr;
    // Once a prefix matches, an unreadable number ends the call with false and the later prefixes
    // are not tried.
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
        // The list grows to reach the index and fills the gap with zeros: index 3 on an empty list
        // gives four entries, of which the last is then written. Slots already set keep their
        // values. Growth comes before parsing, so it remains even if the text is rejected.
        if (addDamage.size() < index + 1u) {
            addDamage.resize(index + 1u, 0);
        }
        return Properties::ParseInteger(text, addDamage[index]);
    }
    const char* zoomKey = InventoryObjectProperties::kZoomLevelKey;
    if (NumberedKey::HasPrefix(subKey, zoomKey)) {
        return InventoryObjectProperties::SetZoomLevel(zoomLevels, subKey + std::strlen(zoomKey),
                                                       text);
    }
    return false;
}

// Keeps requirements to one entry per number, in the order the numbers first appear. Adding an
// entry can move the vector's storage, so the returned reference must not be kept across another
// call.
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
    // A repeated key replaces the earlier certifications instead of adding to them; the awards
    // under the same number stay as they are.
    requirement.certifications.reset();
    std::vector<StringRef> names;
    Properties::ParseStringRefVector(text, names, FILE_LOCAL::kSource);
    for (StringRef name : names) {
        const int32_t certification = GetCertificationId(name);
        // Names without an id in range are skipped, and the range test comes before the cast so
        // that a negative id cannot become a huge index. The call still returns true.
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
    AwardPropertyManager* awards = AwardPropertyManager::Get();
    for (StringRef name : names) {
        // Without an award manager each name yields -1, so the list ends up empty and the call
        // still succeeds. An award named twice is stored twice.
        const int32_t award = awards != nullptr ? awards->GetAwardNumber(name) : -1;
        if (award != -1) {
            requirement.awards.push_back(award);
        }
    }
    return true;
}
