/*
 * Fills an exo-suit's property record from pairs of key and text. SetProperty looks a key up in a
 * table of whole keys that all records share, then tries two numbered prefixes, and hands what is
 * left to ItemProperties. The order matters, because a whole key may begin with one of the
 * prefixes. Table rows name the field or flag bit they belong to, while weapon keys fill a list by
 * number and fire-rate keys append one set per key.
 */
#include "knobjects/shared/items/ArmorProperties.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using AR = ArmorProperties;

constexpr const char* kWeaponPrefix = "weapon";
constexpr const char* kFireRatePrefix = "firemodefireratemultipliers";

struct ArmorKindWord {
    const char* word;
    int32_t kind;
};
// The setter compares whole words without regard to case. No word stands for kNoArmor, so text
// cannot select it: it is the value a record has until one of these words is read.
constexpr ArmorKindWord kArmorKindWords[] = {
    {"lite_armor", AR::kLiteArmor},
    {"med_armor", AR::kMedArmor},
    {"heavy", AR::kHeavyArmor},
    {"stealth_armor", AR::kStealthArmor},
    {"standard_issue_armor", AR::kStandardIssueArmor},
};

using ArmorKey = PropertyFieldKey<AR>;

// Keys that the base record keeps as text as well.
enum SpecialKey { kArmorType, kWeaponLoadoutId };

const RecordKeyTable<AR>& ArmorKeys() {
    // The lambda runs once, on the first call, so the table can be const and later calls only
    // return it.
    static const RecordKeyTable<AR> table = [] {
        RecordKeyTable<AR> t;
        using Angle = RecordKeyTable<AR>::Angle;
        // "weaponloadoutid" begins with the numbered "weapon" prefix, which
        // the setter tests only after this table.
        t.Add("armortype", ArmorKey::Special{kArmorType});
        // The member given here tells the setter where to store the number. The armortype row has
        // none, because its word fills two fields.
        t.Add("weaponloadoutid", ArmorKey::Special{kWeaponLoadoutId, &AR::weaponLoadoutId});
        t.Add("radar_stealth_level", &AR::radarStealthLevel);
        // The flag constants are bit positions, not masks: this one is 9 and stands for 1u << 9 =
        // 512. The constructor and TestArmorFlag shift by them in the same way.
        t.AddFlag("has_alternate_radar_stealth_level", &AR::armorFlags,
                  AR::kHasAlternateRadarStealthLevel);
        t.Add("alternate_radar_stealth_level", &AR::alternateRadarStealthLevel);
        // The speed keys come from a list kept with the movement speeds; the cast turns each
        // member pointer into one of ArmorProperties, the class this table is made for.
        for (const MovementSpeedKey& speed : kMovementSpeedKeys) {
            t.Add(speed.key, static_cast<float AR::*>(speed.field));
        }
        t.Add("autorun_init_delay_ms", &AR::autorunInitDelayMs);
        t.Add("autorun_acceltime_ms", &AR::autorunAccelTimeMs);
        t.Add("autorun_deceltime_ms", &AR::autorunDecelTimeMs);
        t.Add("min_turn_rate", &AR::minTurnRate);
        t.Add("max_turn_rate", &AR::maxTurnRate);
        // Angle sets this field apart from a plain integer such as its cap below. The field counts
        // 16384ths of a turn, so 120 degrees is 16384 * 120 / 360 = 5461, its default.
        t.Add("heavy_armor_turn_rate", Angle{&AR::heavyArmorTurnRate});
        t.Add("heavy_armor_turn_rate_cap", &AR::heavyArmorTurnRateCap);
        t.Add("min_pitch_rate", &AR::minPitchRate);
        t.Add("max_pitch_rate", &AR::maxPitchRate);
        t.Add("heavy_armor_pitch_rate", Angle{&AR::heavyArmorPitchRate});
        t.Add("heavy_armor_pitch_rate_cap", &AR::heavyArmorPitchRateCap);
        t.Add("movement_acceleration", &AR::movementAcceleration);
        t.Add("jump_speed", &AR::jumpSpeed);
        t.Add("jump_stamina", &AR::jumpStamina);
        t.Add("jump_interval", &AR::jumpInterval);
        t.AddFlag("can_jump", &AR::armorFlags, AR::kCanJump);
        t.AddFlag("can_run", &AR::armorFlags, AR::kCanRun);
        t.AddFlag("can_crouch", &AR::armorFlags, AR::kCanCrouch);
        t.AddFlag("can_unequip", &AR::armorFlags, AR::kCanUnequip);
        t.AddFlag("can_anchor", &AR::armorFlags, AR::kCanAnchor);
        t.Add("anchor_delay", &AR::anchorDelay);
        t.Add("capacitor_max", &AR::capacitorMax);
        t.Add("capacitor_recharge_delay_ms", &AR::capacitorRechargeDelayMs);
        t.Add("capacitor_recharge_per_second", &AR::capacitorRechargePerSecond);
        t.AddFlag("has_shield", &AR::armorFlags, AR::kHasShield);
        t.Add("capacitor_shield_depletion_per_sec", &AR::capacitorShieldDepletionPerSec);
        t.Add("capacitor_shield_override_time", &AR::capacitorShieldOverrideTime);
        t.Add("capacitor_jump_lift", &AR::capacitorJumpLift);
        t.Add("capacitor_jump_min", &AR::capacitorJumpMin);
        t.Add("capacitor_jump_power_per_second", &AR::capacitorJumpPowerPerSecond);
        t.AddFlag("has_overdrive", &AR::armorFlags, AR::kHasOverdrive);
        t.AddFlag("can_deactivate_capacitor", &AR::armorFlags, AR::kCanDeactivateCapacitor);
        t.AddFlag("haslefthipholster", &AR::armorFlags, AR::kHasLeftHipHolster);
        t.AddFlag("hasrighthipholster", &AR::armorFlags, AR::kHasRightHipHolster);
        t.AddFlag("hasleftbackholster", &AR::armorFlags, AR::kHasLeftBackHolster);
        t.AddFlag("hasrightbackholster", &AR::armorFlags, AR::kHasRightBackHolster);
        t.Add("inventory_x_dim", &AR::inventoryXDim);
        t.Add("inventory_y_dim", &AR::inventoryYDim);
        t.Add("crouchwalkcofpenalty", &AR::crouchWalkCofPenalty);
        t.Add("walkcofpenalty", &AR::walkCofPenalty);
        t.Add("runcofpenalty", &AR::runCofPenalty);
        t.Add("jumpcofpenalty", &AR::jumpCofPenalty);
        t.Add("recoilaimrecoverybonus", &AR::recoilAimRecoveryBonus);
        t.Add("stationaryrecoilaimrecoverybonus", &AR::stationaryRecoilAimRecoveryBonus);
        t.Add("stationarycrouchrecoilaimrecoverybonus",
              &AR::stationaryCrouchRecoilAimRecoveryBonus);
        t.Add("damagecofpenalty", &AR::damageCofPenalty);
        t.Add("damagecofpenalty_max", &AR::damageCofPenaltyMax);
        t.Add("max_integrity", &AR::maxIntegrity);
        t.Add("experience_bonus", &AR::experienceBonus);
        t.Add("falling_damage_velocity_threshold", &AR::fallingDamageVelocityThreshold);
        t.Add("falling_damage_stop_velocity_threshold", &AR::fallingDamageStopVelocityThreshold);
        t.Add("falling_damage_factor", &AR::fallingDamageFactor);
        t.Add("water_maxdragdepth", &AR::waterMaxDragDepth);
        t.Add("water_maxspeedpercentage", &AR::waterMaxSpeedPercentage);
        t.Add("water_underwaterlifespan", &AR::waterUnderwaterLifespan);
        t.Add("water_underwaterlifespanrecovery", &AR::waterUnderwaterLifespanRecovery);
        t.Add("no_held_weapon_run_speed_multiplier", &AR::noHeldWeaponRunSpeedMultiplier);
        t.Add("collision_mass_factor", &AR::collisionMassFactor);
        t.Add("collision_force_factor", &AR::collisionForceFactor);
        return t;
    }();
    return table;
}

// Reads the decimal digits at text, stopping past limit (the caller rejects
// anything above it); sets end to the first character after the digits.
int64_t ReadArmorDigits(const char* text, int64_t limit, const char*& end) {
    // Once n is above limit no more digits are added, so a long run of digits cannot overflow, yet
    // end still moves past all of them. With limit 0 and "12.x", n stays at 1 and end points to
    // the dot. Without any digit the result is 0 and end equals text.
    int64_t n = 0;
    end = text;
    while (std::isdigit(static_cast<unsigned char>(*end))) {
        if (n <= limit) {
            n = n * 10 + (*end - '0');
        }
        ++end;
    }
    return n;
}
}  // namespace FILE_LOCAL
}  // namespace

// Running, jumping, crouching, unequipping, the four holsters and switching off the capacitor are
// allowed unless a key says otherwise. Anchoring, shield, overdrive and the alternate radar
// stealth level start cleared.
ArmorProperties::ArmorProperties()
    : armorFlags((1u << kCanRun) | (1u << kCanJump) | (1u << kCanCrouch) | (1u << kCanUnequip) |
                 (1u << kHasLeftHipHolster) | (1u << kHasRightHipHolster) |
                 (1u << kHasLeftBackHolster) | (1u << kHasRightBackHolster) |
                 (1u << kCanDeactivateCapacitor)) {
    // The result is dropped: the call makes sure the shared table exists once a record does,
    // before a key is set.
    FILE_LOCAL::ArmorKeys();
}

ArmorProperties::~ArmorProperties() = default;

StringRef ArmorProperties::GetWeaponName(uint32_t slot) const {
    // The count includes repeated keys, so it can exceed the list: weapon1 read twice gives a
    // count of 2 and one name, and the size test then stops slot 1. The test for a positive count
    // comes before the cast, which would turn a negative count into a huge one.
    if (weaponKeyCount > 0 && slot < static_cast<uint32_t>(weaponKeyCount) &&
        slot < weaponNames.size()) {
        return weaponNames[slot];
    }
    return StringRef::EmptyName();
}

// Takes what follows the "weapon" prefix as a number counted from 1. Text without leading digits
// reads as 0 and is ignored; characters after the digits are not looked at.
void ArmorProperties::SetWeaponSlot(const char* number, const char* text) {
    const char* end = nullptr;
    const int64_t n = FILE_LOCAL::ReadArmorDigits(number, Properties::kMaxIndexedEntries, end);
    // Slots are numbered from 1; a number beyond the bound of numbered keys
    // would grow the list without limit and is ignored as well.
    if (n < 1 || n > Properties::kMaxIndexedEntries) {
        return;
    }
    const size_t slot = static_cast<size_t>(n);
    // The list only grows. If weapon3 comes first, it gets three entries: the name goes to index
    // 2, and indexes 0 and 1 hold the null name until their own keys arrive.
    if (weaponNames.size() < slot) {
        weaponNames.resize(slot, StringRef::NullName());
    }
    weaponNames[slot - 1] = InternName(text != nullptr ? text : "");
    ++weaponKeyCount;
}

// Expects digits, one separator character and a weapon name after the prefix: "0.abc" yields the
// name "abc". Which character separates them is not checked.
void ArmorProperties::AddFireRateMultipliers(const char* rest, const char* text) {
    const char* separator = nullptr;
    // The number before the separator is read and not used.
    FILE_LOCAL::ReadArmorDigits(rest, 0, separator);
    // The second character is read only when the first is not the terminator, so the test stays
    // inside the string. A key without a weapon name adds nothing.
    if (*separator == '\0' || separator[1] == '\0') {
        return;
    }
    FireRateMultiplierSet set;
    ParseStringRef(separator + 1, set.weaponName);
    std::vector<std::string> words;
    ParseStringVector(text, words);
    for (const std::string& word : words) {
        // A word that is no number becomes 0 rather than being skipped, so the multipliers after
        // it keep their positions.
        set.multipliers.push_back(static_cast<float>(std::strtod(word.c_str(), nullptr)));
    }
    // Sets without multipliers are not stored. A weapon named by a second key gets a second set,
    // as no earlier one is looked for.
    if (!set.multipliers.empty()) {
        fireRateMultipliers.push_back(std::move(set));
    }
}

// The base class is given the original text, which may be null, while the code here reads value,
// which never is.
bool ArmorProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    const char* value = text != nullptr ? text : "";
    // No other key of the table begins with a numbered prefix.
    if (const auto* row = d::ArmorKeys().Find(key)) {
        // A value key is taken whether or not its text reads.
        bool taken = true;
        (void)row->ReadSpecialOnly(*this, text, [&](int tag, int32_t d::AR::*member) {
            // A word that matches no kind leaves both the kind and its name as they were. On a
            // match the table's own spelling is stored, so "HEAVY" is kept as "heavy".
            if (tag == d::kArmorType) {
                for (const d::ArmorKindWord& kind : d::kArmorKindWords) {
                    if (strcasecmp(value, kind.word) == 0) {
                        armorType = kind.kind;
                        armorTypeName = InternName(kind.word);
                        break;
                    }
                }
            } else if (!ParseInteger(value, this->*member)) {
                // Text that does not parse resets the field to 0 instead of keeping an earlier
                // value.
                this->*member = 0;
            }
            // Special keys go on to the base class too, and its answer becomes the result. For
            // other rows this callback does not set taken, which stays true.
            taken = ItemProperties::SetProperty(key, text);
            return taken;
        });
        return taken;
    }
    const char* name = key.c_str();
    const size_t weaponLength = std::strlen(d::kWeaponPrefix);
    // The base class also gets each key with this prefix and decides the result, even when
    // SetWeaponSlot ignored the number.
    if (strncasecmp(name, d::kWeaponPrefix, weaponLength) == 0) {
        SetWeaponSlot(name + weaponLength, value);
        return ItemProperties::SetProperty(key, text);
    }
    const size_t fireRateLength = std::strlen(d::kFireRatePrefix);
    // Keys with this prefix end here and count as taken, even if no set was stored; the base class
    // does not see them.
    if (strncasecmp(name, d::kFireRatePrefix, fireRateLength) == 0) {
        AddFireRateMultipliers(name + fireRateLength, value);
        return true;
    }
    return ItemProperties::SetProperty(key, text);
}
