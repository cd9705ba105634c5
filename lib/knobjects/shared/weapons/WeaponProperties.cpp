/*
 * Fills a weapon record from key and text pairs and answers lookups about its fire modes.
 * SetProperty sends keys with the fire-mode prefix to the numbered mode, creating it on demand,
 * tries the rest in a key table shared by all records, and leaves what remains to the base record.
 * The mode list may have empty slots, so lookups go through GetFireMode, which gives null for
 * those and for numbers past the end. The ammunition getters add one step, GetAmmoFireMode, which
 * puts mode 0 in place of a mode that uses the common ammunition.
 */
#include "knobjects/shared/weapons/WeaponProperties.h"

#include <strings.h>

#include <cstdint>
#include <cstdlib>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/items/NumberedKey.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using WP = WeaponProperties;

using WeaponKey = PropertyFieldKey<WP>;
WeaponKey WeaponFlagKey(uint32_t bit) {
    return WeaponKey::FlagBit{bit};
}

// Tags for keys whose text needs its own handling in SetProperty. The switch there treats
// kComponentDamageTable as its default case, so a new tag needs a case of its own or its text ends
// up as the table name.
enum SpecialKey { kAnimationType, kWeaponLoadoutId, kComponentDamageTable };

const RecordKeyTable<WP>& Keys() {
    // Built once, on the first call, and kept for the life of the program, so the returned
    // reference stays valid.
    static const RecordKeyTable<WP> keys = [] {
        // Three kinds of entry: Special ones come back to SetProperty's callback with their tag,
        // and with a member if one is given; flag entries name a bit of weaponFlags; the others
        // point straight at the field to fill.
        const std::pair<const char*, WeaponKey> table[] = {
            {"animationtype", WeaponKey::Special{kAnimationType}},
            {"weaponloadoutid", WeaponKey::Special{kWeaponLoadoutId, &WP::weaponLoadoutId}},
            {"component_damage_table", WeaponKey::Special{kComponentDamageTable}},
            {"is_a_knife", WeaponFlagKey(WP::kIsAKnife)},
            {"melee", WeaponFlagKey(WP::kMelee)},
            {"hasinfinitereserveammo", WeaponFlagKey(WP::kHasInfiniteReserveAmmo)},
            {"deployable_is_active", WeaponFlagKey(WP::kDeployableIsActive)},
            {"pounder_weapon", WeaponFlagKey(WP::kPounderWeapon)},
            {"ancient_weapon", WeaponFlagKey(WP::kAncientWeapon)},
            {"start_ammo_empty", WeaponFlagKey(WP::kStartAmmoEmpty)},
            {"no_grief", WeaponFlagKey(WP::kNoGrief)},
            {"usesfiremodestates", WeaponFlagKey(WP::kUsesFireModeStates)},
            {"unique_change_fire_mode", WeaponFlagKey(WP::kUniqueChangeFireMode)},
            {"is_oicw", WeaponFlagKey(WP::kIsOicw)},
            {"advanced_ace", WeaponFlagKey(WP::kAdvancedAce)},
            {"alternate_weapon_type", WeaponFlagKey(WP::kAlternateWeaponType)},
            {"experience_bonus", &WP::experienceBonus},
            {"changefiremodetime", &WP::changeFireModeTime},
            {"grenade_minimum_velocity", &WP::grenadeMinimumVelocity},
            {"grenade_maximum_velocity", &WP::grenadeMaximumVelocity},
            {"max_siphon_drain", &WP::maxSiphonDrain},
            {"deployable_interference_range", &WP::deployableInterferenceRange},
            {"turncofpenalty", &WP::turnCofPenalty},
            {"turncofpenalty_max", &WP::turnCofPenaltyMax},
            {"activation_time", &WP::activationTime},
            {"deploy_time", &WP::deployTime},
            {"transport_time", &WP::transportTime},
            {"special_group_size", &WP::specialGroupSize},
            {"heat_min", &WP::heatMin},
            {"heat_powered_min", &WP::heatPoweredMin},
            {"heat_max", &WP::heatMax},
            {"heat_cooldown_time", &WP::heatCooldownTime},
        };
        RecordKeyTable<WP> t;
        for (const auto& [name, key] : table) {
            t.Add(name, key);
        }
        return t;
    }();
    return keys;
}

struct AnimationWord {
    const char* word;
    // One of the AnimationType values.
    int32_t type;
    // A bit number, not a mask; SetAnimationType shifts it into inventoryFlags.
    int32_t holsterBit;  // -1: no holster flag
};

// Several words may share a type: both pistol words give the same animation and differ only in the
// holster they fit.
const AnimationWord kAnimationWords[] = {
    {"pistol", WP::kAnimationPistol, InventoryObjectProperties::kFitsInHipHolster},
    {"pistol_backmount", WP::kAnimationPistol, InventoryObjectProperties::kFitsInBackHolster},
    {"rifle", WP::kAnimationRifle, InventoryObjectProperties::kFitsInBackHolster},
    {"low", WP::kAnimationLow, InventoryObjectProperties::kFitsInBackHolster},
    {"chaingun", WP::kAnimationChaingun, InventoryObjectProperties::kFitsInBackHolster},
    {"sword", WP::kAnimationSword, -1},
    {"base", WP::kAnimationBase, -1},
};

constexpr const char* kFireModePrefix = "firemode";
// Must equal the length of the prefix, because SetProperty skips this many characters to reach the
// mode number.
constexpr size_t kFireModePrefixLength = 8;

// The leading signed decimal number of a text, 0 without digits (the
// loadout id is read this way, without failure).
int32_t LeadingNumber(const char* text) {
    // Parsing stops at the first character that is not part of the number, so "12abc" gives 12.
    const long long n = std::strtoll(text != nullptr ? text : "", nullptr, 10);
    // Values beyond 32 bits are clamped instead of wrapping: "3000000000" becomes 2147483647, not
    // a negative id.
    if (n > INT32_MAX) {
        return INT32_MAX;
    }
    if (n < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(n);
}
}  // namespace FILE_LOCAL
}  // namespace

WeaponProperties::WeaponProperties() {
    // Makes the first record build the key table, before any property is set on it.
    FILE_LOCAL::Keys();
}

WeaponProperties::~WeaponProperties() = default;

bool WeaponProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    // Tested first, so a key with this prefix never reaches the table or the base record, even
    // when the mode rejects it.
    if (NumberedKey::HasPrefix(key.c_str(), d::kFireModePrefix)) {
        return SetFireModeProperty(key.c_str() + d::kFireModePrefixLength, text);
    }
    if (const auto* row = d::Keys().Find(key)) {
        // The callback runs for the Special entries only; the row handles flags and plain fields
        // itself.
        return row->Read(*this, text, weaponFlags, [&](int tag, int32_t WeaponProperties::*member) {
            switch (tag) {
                case d::kAnimationType:
                    return SetAnimationType(text);
                case d::kWeaponLoadoutId:
                    this->*member = d::LeadingNumber(text);
                    return true;
                default:
                    componentDamageTable = InternName(text != nullptr ? text : "");
                    // The flag follows the name on every assignment, so setting an empty name
                    // later clears it again.
                    weaponFlags.set(kHasComponentDamageTable, !componentDamageTable.IsNull() &&
                                                                  !componentDamageTable.IsEmpty());
                    return true;
            }
        });
    }
    return InventoryObjectProperties::SetProperty(key, text);
}

bool WeaponProperties::SetFireModeProperty(const char* afterPrefix, const char* text) {
    uint32_t number = 0;
    const char* rest = nullptr;
    // A negative number, or one past the bound, is rejected: no mode is made.
    if (!NumberedKey::ReadOrZero(afterPrefix, number, rest)) {
        return false;
    }
    // Numbers may arrive in any order and with gaps. Mode 3 on an empty list makes four slots, of
    // which 0 to 2 stay null until a key names them, yet they count in GetFireModeCount.
    if (fireModes.size() < number + 1u) {
        fireModes.resize(number + 1u);
    }
    if (!fireModes[number]) {
        fireModes[number] = std::make_unique<WeaponFireMode>();
    }
    // A key that ends after the number, or after one separator character, is enough to create the
    // mode. The first test must come first, since rest[1] would lie past the terminator of an
    // ended key.
    if (*rest == 0 || rest[1] == 0) {
        return true;
    }
    // Exactly one separator character is skipped, whichever it is: with number 2 and rest at
    // ".abc", mode 2 receives the key "abc".
    return fireModes[number]->SetProperty(rest + 1, text);
}

bool WeaponProperties::SetAnimationType(const char* text) {
    const char* word = text != nullptr ? text : "";
    for (const auto& entry : FILE_LOCAL::kAnimationWords) {
        // Whole words are compared without regard to case, so "Rifle" matches and "rifles" does
        // not.
        if (strcasecmp(word, entry.word) == 0) {
            animationType = entry.type;
            if (entry.holsterBit >= 0) {
                // Holster bits are only added here. A second animation word replaces the type but
                // keeps the bit set by the first.
                inventoryFlags |= 1u << entry.holsterBit;
            }
            return true;
        }
    }
    // An unknown word is logged and refused, and the type and flags keep their values.
    klog::Error("WeaponProperties", "SetProperty()", "Unrecognized weapon type definition: \"%s\"",
                word);
    return false;
}

const WeaponFireMode* WeaponProperties::GetFireMode(uint32_t mode) const {
    // The record keeps ownership. Growing the list moves only the owning pointers, so a mode
    // obtained earlier stays where it is.
    return mode < fireModes.size() ? fireModes[mode].get() : nullptr;
}

const WeaponFireMode* WeaponProperties::GetAmmoFireMode(uint32_t mode) const {
    const WeaponFireMode* fireMode = GetFireMode(mode);
    // The redirection is a single step: a common-ammunition flag on mode 0 itself leads back to
    // mode 0 and cannot loop. If slot 0 is empty the result is null. A missing mode also gives
    // null and does not fall back to mode 0.
    if (fireMode != nullptr && fireMode->flags.test(WeaponFireMode::kUseCommonAmmo)) {
        return GetFireMode(0);
    }
    return fireMode;
}

bool WeaponProperties::GetStandardAmmoType(StringRef& name, uint32_t mode) const {
    const WeaponFireMode* fireMode = GetAmmoFireMode(mode);
    // On failure name keeps what the caller had in it, so the result must be checked.
    if (fireMode == nullptr || fireMode->ammoTypes.empty()) {
        return false;
    }
    name = fireMode->ammoTypes.front();
    return true;
}

uint32_t WeaponProperties::GetAmmoMax(uint32_t mode) const {
    const WeaponFireMode* fireMode = GetAmmoFireMode(mode);
    // A missing mode and a mode with a maximum of 0 look the same to the caller.
    return fireMode != nullptr ? fireMode->ammoMax : 0;
}

uint32_t WeaponProperties::GetAlternateAmmoMax(uint32_t mode) const {
    const WeaponFireMode* fireMode = GetAmmoFireMode(mode);
    return fireMode != nullptr ? fireMode->alternateAmmoMax : 0;
}

uint32_t WeaponProperties::GetAmmoTypeCount(uint32_t mode) const {
    const WeaponFireMode* fireMode = GetAmmoFireMode(mode);
    return fireMode != nullptr ? static_cast<uint32_t>(fireMode->ammoTypes.size()) : 0;
}

bool WeaponProperties::GetAmmoType(StringRef& name, uint32_t n, uint32_t mode) const {
    const WeaponFireMode* fireMode = GetAmmoFireMode(mode);
    // n counts from 0 within the mode that supplies the ammunition, which may be mode 0; with two
    // types only 0 and 1 succeed.
    if (fireMode == nullptr || n >= fireMode->ammoTypes.size()) {
        return false;
    }
    name = fireMode->ammoTypes[n];
    return true;
}

const StringRef& WeaponProperties::GetAmmoTypeName(uint32_t n, uint32_t mode) const {
    // Static because the function returns a reference; a local null name would be gone by the time
    // the caller reads it.
    static const StringRef nullName = StringRef::NullName();
    const WeaponFireMode* fireMode = GetAmmoFireMode(mode);
    if (fireMode == nullptr || n >= fireMode->ammoTypes.size()) {
        return nullName;
    }
    // Refers into the mode's own list, so the reference lasts only as long as that list is not
    // changed.
    return fireMode->ammoTypes[n];
}

uint32_t WeaponProperties::GetZoomLevelCount(uint32_t mode) const {
    const WeaponFireMode* fireMode = GetFireMode(mode);
    if (fireMode == nullptr) {
        // A missing mode counts as having one level.
        return 1;
    }
    const std::vector<float>& levels = fireMode->zoomLevels;
    // A single level of exactly 1.0 is taken to mean that the mode has no zoom of its own. A mode
    // that was explicitly given just 1.0 cannot be told apart and uses the inventory part's count
    // too.
    if (levels.size() == 1 && levels[0] == 1.0f) {
        return GetZoomLevelCount();
    }
    return static_cast<uint32_t>(levels.size());
}

float WeaponProperties::GetZoomLevel(uint32_t mode, uint32_t level) const {
    const WeaponFireMode* fireMode = GetFireMode(mode);
    if (fireMode == nullptr) {
        return GetZoomLevel(level);
    }
    const std::vector<float>& levels = fireMode->zoomLevels;
    // A level past the end reads as 1.0: for levels 1.0 and 4.0, level 2 gives 1.0.
    const float value = level < levels.size() ? levels[level] : 1.0f;
    // The same rule as in GetZoomLevelCount; the two must agree on when the inventory part's
    // levels apply.
    if (levels.size() == 1 && value == 1.0f) {
        return GetZoomLevel(level);
    }
    return value;
}

const StringRef& WeaponProperties::GetDeployedWeapon(uint32_t mode) const {
    static const StringRef emptyName = StringRef::EmptyName();
    const WeaponFireMode* fireMode = GetFireMode(mode);
    return fireMode != nullptr ? fireMode->deployedWeapon : emptyName;
}

bool WeaponProperties::FireModeHasFlag(uint32_t mode, uint32_t bit) const {
    const WeaponFireMode* fireMode = GetFireMode(mode);
    // A missing mode answers false before the bit is looked at, so an out-of-range bit throws only
    // when the mode exists.
    if (fireMode == nullptr) {
        return false;
    }
    return fireMode->flags.test(bit);
}
