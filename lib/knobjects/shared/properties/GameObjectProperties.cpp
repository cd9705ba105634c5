/*
 * Turns the text keys and values of an object record into fields, flag bits and derived values.
 * One table, built once and shared by all records, maps each key to a member, a bit of objectFlags
 * or a special tag, and a second map holds the masks of the "odf_" keys. SetProperty tries the
 * table, then the "odf_" prefix, then the item record it derives from. Special tags come back to a
 * callback there, which handles the mass and the two damage types.
 */
#include "knobjects/shared/properties/GameObjectProperties.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"
#include "knobjects/shared/weapons/DamageTypes.h"

namespace {
namespace FILE_LOCAL {
using GOP = GameObjectProperties;

using ValueKey = PropertyFieldKey<GOP>;

// Tags for keys whose text needs more than being stored in one field. The callback in SetProperty
// branches on them, so a new tag needs a branch there: one without it falls through to the
// aggravated damage words.
enum SpecialKey { kMass, kDamageType, kAggravatedDamageType };

struct GameObjectKeys {
    // The "odf_" keys: every key with the prefix is one, and a name of none
    // of them clears no bit.
    std::map<StringRef, uint16_t> odf;
    RecordKeyTable<GOP> values;

    GameObjectKeys() {
        // No member is named, because this key sets two fields, the mass and its inverse. The
        // callback must not use the member pointer for this tag.
        values.Add("mass", ValueKey::Special{kMass});
        values.Add("damage_type", ValueKey::Special{kDamageType, &GOP::damageType});
        values.Add("aggravated_damage_type",
                   ValueKey::Special{kAggravatedDamageType, &GOP::aggravatedDamageType});
        // The numbers are bit positions in objectFlags, not a sequence: the rows are out of order
        // in places and 28 has no key. The constructor sets its defaults by the same numbers, so
        // moving a bit means changing both. Position 33 needs a flag set wider than 32 bits.
        const std::pair<const char*, uint32_t> flagKeys[] = {
            {"canberepairedbynanodispenser", 0},
            {"direct_aggravated_damage", 1},
            {"splash_aggravated_damage", 2},
            {"xp_active", 3},
            {"xp_activate_on_use", 4},
            {"xp_award", 27},
            {"xp_lineofsight", 5},
            {"xp_help_active", 6},
            {"can_pickup", 7},
            {"cloak_isactive", 8},
            {"doesnotdecay", 9},
            {"hasautorepair", 10},
            {"has_alternate_radar_stealth_level", 11},
            {"has_shields", 12},
            {"has_amp_station_dependency_for_shields", 13},
            {"autolock_steer_toward_centroid", 25},
            {"hackable", 15},
            {"destroy_on_contact", 14},
            {"has_facility_benefit_shield", 16},
            {"damageable", 17},
            {"damage_immune_to_friendly_fire", 18},
            {"no_trunk", 19},
            {"projectile_impact", 20},
            {"projectile_stick", 21},
            {"empire_turnable", 22},
            {"empire_turn_causes_derez", 23},
            {"splash_occluded_by_avatar", 24},
            {"must_find_parent_building", 26},
            {"explosive_requires_spherepack_terrain_check", 29},
            {"ignores_explosive_spherepack_terrain_check", 30},
            {"treat_all_explosives_as_omnidirectional", 31},
            {"construct_on_create", 32},
            {"cumulative_aggravated_damage_degrade", 33},
        };
        for (const auto& [name, bit] : flagKeys) {
            values.Add(name, ValueKey::FlagBit{bit});
        }
        // Unlike the positions above, these are ready-made masks for the 16-bit odfFlags word.
        const std::pair<const char*, uint16_t> odfKeys[] = {
            {"odf_terrain", GOP::kOdfTerrain},
            {"odf_walls", GOP::kOdfWalls},
            {"odf_ceilings", GOP::kOdfCeilings},
            {"odf_outside", GOP::kOdfOutside},
            {"odf_inside", GOP::kOdfInside},
            {"odf_soi_friendly", GOP::kOdfSoiFriendly},
            {"odf_soi_enemy", GOP::kOdfSoiEnemy},
            {"odf_soi_none", GOP::kOdfSoiNone},
            {"odf_soi_enemy_nobase", GOP::kOdfSoiEnemyNobase},
            {"odf_buildings", GOP::kOdfBuildings},
        };
        for (const auto& [name, mask] : odfKeys) {
            // The names are interned because SetProperty looks them up with the StringRef key it
            // is given.
            odf.emplace(InternName(name), mask);
        }
        // Plain fields: a member pointer converts to a ValueKey that carries the field's type. A
        // new field of a type already used here needs a row and no further code.
        const std::pair<const char*, ValueKey> valueKeys[] = {
            {"damage_radius", &GOP::damageRadius},
            {"radar_stealth_level", &GOP::radarStealthLevel},
            {"alternate_radar_stealth_level", &GOP::alternateRadarStealthLevel},
            {"xp_distance", &GOP::xpDistance},
            {"xp_command_points", &GOP::xpCommandPoints},
            {"xp_battle_points", &GOP::xpBattlePoints},
            {"xp_event", &GOP::xpEvent},
            {"xp_checklist_description", &GOP::xpChecklistDescription},
            {"xp_message", &GOP::xpMessage},
            {"xp_message_more", &GOP::xpMessageMore},
            {"xp_description", &GOP::xpDescription},
            {"xp_sound", &GOP::xpSound},
            {"xp_repeat", &GOP::xpRepeat},
            {"xp_decay", &GOP::xpDecay},
            {"xp_icon_name", &GOP::xpIconName},
            {"xp_help_xoffset", &GOP::xpHelpXOffset},
            {"xp_help_yoffset", &GOP::xpHelpYOffset},
            {"xp_help_zoffset", &GOP::xpHelpZOffset},
            {"xp_help_distance", &GOP::xpHelpDistance},
            {"cloak_at_zero_speed", &GOP::cloakAtZeroSpeed},
            {"cloak_at_max_speed", &GOP::cloakAtMaxSpeed},
            {"has_ai", &GOP::hasAi},
            {"radius", &GOP::radius},
            {"useradius", &GOP::useRadius},
            {"sphere_offset", ValueKey(&GOP::sphereOffset)},
            {"use_time", &GOP::useTime},
            {"movement_acceleration", &GOP::movementAcceleration},
            {"maxhealth", &GOP::maxHealth},
            {"spawn_effect", &GOP::spawnEffect},
            {"direct_aggravated_damage_infliction_rate",
             &GOP::directAggravatedDamageInflictionRate},
            {"splash_aggravated_damage_infliction_rate",
             &GOP::splashAggravatedDamageInflictionRate},
            {"aggravated_damage_max_factor", &GOP::aggravatedDamageMaxFactor},
            {"direct_aggravated_damage_degradation_percentage",
             &GOP::directAggravatedDamageDegradationPercentage},
            {"splash_aggravated_damage_degradation_percentage",
             &GOP::splashAggravatedDamageDegradationPercentage},
            {"aggravated_damage_duration", &GOP::aggravatedDamageDuration},
            {"collision_damage_min_force_factor", &GOP::collisionDamageMinForceFactor},
            {"collision_damage_max_force_factor", &GOP::collisionDamageMaxForceFactor},
            {"collision_damage_min_hit_points", &GOP::collisionDamageMinHitPoints},
            {"collision_damage_max_hit_points", &GOP::collisionDamageMaxHitPoints},
            {"max_shield_strength", &GOP::maxShieldStrength},
            {"autofire_targeting_range", &GOP::autofireTargetingRange},
            {"autofire_turnrate", &GOP::autofireTurnRate},
            {"autofire_turnrate_shooting", &GOP::autofireTurnRateShooting},
            {"autofire_charge_duration", &GOP::autofireChargeDuration},
            {"autofire_shooting_duration", &GOP::autofireShootingDuration},
            {"autofire_orientation_duration", &GOP::autofireOrientationDuration},
            {"autofire_shooting_rate", &GOP::autofireShootingRate},
            {"autofire_accuracy", &GOP::autofireAccuracy},
            {"autofire_damage_duration", &GOP::autofireDamageDuration},
            {"autofire_retaliatory_duration", &GOP::autofireRetaliatoryDuration},
            {"autofire_chance_to_hit", &GOP::autofireChanceToHit},
            {"detection_speed", &GOP::detectionSpeed},
            {"detection_radius", &GOP::detectionRadius},
            {"facility_benefit_shield_max", &GOP::facilityBenefitShieldMax},
            {"interference_range", &GOP::interferenceRange},
            {"interference_range2", &GOP::interferenceRange2},
            {"deployable_interference_range", &GOP::deployableInterferenceRange},
            {"forcedomeexternalinterferencerange", &GOP::forceDomeExternalInterferenceRange},
            {"shared_interference_range", &GOP::sharedInterferenceRange},
            {"shared_interference_id", &GOP::sharedInterferenceId},
            {"engineer_deployable_type", &GOP::engineerDeployableType},
            {"empire_turning_time", &GOP::empireTurningTime},
            {"hit_detection_info", &GOP::hitDetectionInfo},
        };
        for (const auto& [name, key] : valueKeys) {
            values.Add(name, key);
        }
    }
};

const GameObjectKeys& Keys() {
    // Built on the first call and constant afterwards, so records can share it without copying.
    // The language guarantees a single initialisation even with several threads.
    static const GameObjectKeys keys;
    return keys;
}

// The position of a word is the number stored for it: "plasma" is 0 and "fire" is 3. Reordering
// the words changes the meaning of stored values, and the loop bound of 4 below must match their
// count.
const char* const kAggravatedDamageTypes[] = {"plasma", "comet", "napalm", "fire"};

// "none" or one of the aggravated damage words; any other word fails.
bool ReadAggravatedDamageType(const char* text, int32_t& type) {
    // strcasecmp needs a real string, so a null text is replaced before comparing.
    const char* value = text != nullptr ? text : "";
    if (strcasecmp(value, "none") == 0) {
        // -1 stands for no type, which keeps it apart from index 0, "plasma".
        type = -1;
        return true;
    }
    for (int32_t i = 0; i < 4; ++i) {
        if (strcasecmp(value, kAggravatedDamageTypes[i]) == 0) {
            type = i;
            return true;
        }
    }
    // The type is left as it was when the word is unknown.
    return false;
}
}  // namespace FILE_LOCAL
}  // namespace

// The message and description names start as placeholder texts, which stay until the record's keys
// replace them.
GameObjectProperties::GameObjectProperties()
    : xpMessage(InternName("no_message_defined")),
      xpMessageMore(InternName("no_more_message_defined")),
      xpDescription(InternName("no_description_defined")),
      xpSound(InternName("interface_pane_open.wav")),
      hitDetectionInfo(StringRef::EmptyName()) {
    // On unless the record says otherwise: xp_lineofsight (5), can_pickup (7),
    // has_amp_station_dependency_for_shields (13), projectile_stick (21),
    // splash_occluded_by_avatar (24) and cumulative_aggravated_damage_degrade (33).
    for (uint32_t bit : {5u, 7u, 13u, 21u, 24u, 33u}) {
        objectFlags.set(bit);
    }
    // The result is dropped; the call makes sure the table exists before the first key is read.
    FILE_LOCAL::Keys();
}

GameObjectProperties::~GameObjectProperties() = default;

// Both names are set together so they cannot drift apart: "crate" gives "crate" and "crate_d".
// Code that changes the name must come through here to keep the pair in step.
void GameObjectProperties::SetName(StringRef name) {
    typeName = name;
    suffixedName = InternName((std::string(name.c_str()) + "_d").c_str());
}

// Accepts a number or a damage type name and returns true in either case, so the outcome shows in
// damageType alone. "3" and " +3" give 3, and "6" gives -1.
bool GameObjectProperties::ParseDamageType(const char* text, int32_t& damageType) {
    const char* t = text != nullptr ? text : "";
    const char* p = t;
    while (std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    if (*p == '+') {
        ++p;
    }
    // A minus sign is not a digit, so "-2" is treated as a name and not as a number.
    if (std::isdigit(static_cast<unsigned char>(*p))) {
        const unsigned long long n = std::strtoull(p, nullptr, 10);
        // strtoull returns its largest value on overflow, so a very long number also ends as -1.
        // The comparison is done in the wide type, before the cast could cut the number down.
        damageType = n <= 5 ? static_cast<int32_t>(n) : -1;
        return true;
    }
    // The name lookup gets the whole text, not the part after the skipped spaces and plus sign.
    damageType = DamageTypeFromName(InternName(t));
    return true;
}

// The result tells whether the key was taken. The order of the three steps decides who sees a key:
// one found in the table does not reach the item record, even when its value fails to parse.
bool GameObjectProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    const d::GameObjectKeys& keys = d::Keys();
    // No key of the table begins with "odf_".
    if (const auto* row = keys.values.Find(key)) {
        // The row gets both targets: objectFlags for the flag keys, and the callback for the
        // special ones, which receives the tag and member registered with the key.
        return row->Read(*this, text, objectFlags, [&](int tag, int32_t d::GOP::*member) {
            if (tag == d::kMass) {
                // The result of the parse is not passed on, so "mass" counts as handled whatever
                // its text. A mass of 4 gives an inverse of 0.25.
                ParseFloat(text, mass);
                // A mass of 0 has no inverse: the previous inverse mass stays.
                if (mass != 0.0f) {
                    inverseMass = 1.0f / mass;
                }
                return true;
            }
            if (tag == d::kDamageType) {
                return ParseDamageType(text, this->*member);
            }
            return d::ReadAggravatedDamageType(text, this->*member);
        });
    }
    // The prefix is compared ignoring case, and each key that carries it ends here: an unknown
    // "odf_" name is parsed with an empty mask and is not offered to the item record.
    if (strncasecmp(key.c_str(), "odf_", 4) == 0) {
        auto it = keys.odf.find(key);
        // ParseFlag works on a 32-bit word, so the flags are widened for the call and narrowed
        // after it. The masks are 16 bits wide, so the narrowing loses none of them.
        uint32_t word = odfFlags;
        const bool parsed = ParseFlag(text, word, it == keys.odf.end() ? 0u : it->second);
        odfFlags = static_cast<uint16_t>(word);
        return parsed;
    }
    return ItemProperties::SetProperty(key, text);
}
