/*
 * Fills a record of game-wide settings from text pairs of key and value, and answers a few lookups
 * on the result. SetProperty is the way in: it tries the keys that carry a number or name after a
 * prefix, then a table of fixed keys, then two keys whose values are lists, and last the base
 * class. The first route that knows the key ends the search, so a prefix wins over a table entry.
 * Prefixed keys write into lists and maps that grow as needed, and the getters read those members
 * with a fallback for a slot or empire out of range. The key tables are static and shared between
 * records.
 */
#include "knobjects/shared/properties/GameProperties.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/FileLocal.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using GP = GameProperties;

constexpr const char* kSourceFile = "lib/knobjects/shared/GameProperties";

// Maps each fixed key to a member pointer, so one table serves every record and Apply gets the
// record to write to. The lambda runs on the first call only; later calls return the finished
// table. A key added here must not begin with a prefix from kGamePrefixes, because SetProperty
// tests those first and the entry would never be reached: "event_bonus" would be taken as an event
// named "bonus".
const RecordKeyTable<GP>& GameKeys() {
    static const RecordKeyTable<GP> table = [] {
        RecordKeyTable<GP> t;
        // Experience, squads, grief, uplinks and a few others.
        t.Add("resecure_xp_multiplier", &GP::resecureXpMultiplier);
        t.Add("experience_max_lifetime_threshold_seconds",
              &GP::experienceMaxLifetimeThresholdSeconds);
        t.Add("experience_max_distance_for_non_driver_owner",
              &GP::experienceMaxDistanceForNonDriverOwner);
        t.Add("squad_xp_close_range_smallsquad", &GP::squadXpCloseRangeSmallSquad);
        t.Add("squad_xp_close_range_largesquad", &GP::squadXpCloseRangeLargeSquad);
        t.Add("squad_xp_medium_range_smallsquad", &GP::squadXpMediumRangeSmallSquad);
        t.Add("squad_xp_medium_range_largesquad", &GP::squadXpMediumRangeLargeSquad);
        t.Add("squad_xp_close_range_xp_multiplier_smallsquad",
              &GP::squadXpCloseRangeXpMultiplierSmallSquad);
        t.Add("squad_xp_close_range_xp_multiplier_largesquad",
              &GP::squadXpCloseRangeXpMultiplierLargeSquad);
        t.Add("squad_xp_long_range_xp_multiplier_smallsquad",
              &GP::squadXpLongRangeXpMultiplierSmallSquad);
        t.Add("squad_xp_long_range_xp_multiplier_largesquad",
              &GP::squadXpLongRangeXpMultiplierLargeSquad);
        t.Add("squad_xp_self_xp_split", &GP::squadXpSelfXpSplit);
        t.Add("squad_xp_squadmate_xp_split", &GP::squadXpSquadmateXpSplit);
        t.Add("squad_xp_range_grace_period_seconds", &GP::squadXpRangeGracePeriodSeconds);
        t.Add("squad_xp_range_grace_period_warning_percentage",
              &GP::squadXpRangeGracePeriodWarningPercentage);
        t.Add("squad_xp_minimum_members_to_discard_farthest",
              &GP::squadXpMinimumMembersToDiscardFarthest);
        t.Add("squad_xp_minimum_members_to_have_second_waypoint",
              &GP::squadXpMinimumMembersToHaveSecondWaypoint);
        t.Add("squad_xp_rank_required_for_two_waypoints", &GP::squadXpRankRequiredForTwoWaypoints);
        t.Add("squad_xp_rank_required_for_self_waypoint", &GP::squadXpRankRequiredForSelfWaypoint);
        t.Add("squad_xp_rank_required_for_world_waypoint",
              &GP::squadXpRankRequiredForWorldWaypoint);
        t.Add("squad_xp_rank_required_for_anymember_waypoint",
              &GP::squadXpRankRequiredForAnymemberWaypoint);
        t.Add("squad_small_size", &GP::squadSmallSize);
        t.Add("squad_medium_size", &GP::squadMediumSize);
        t.Add("squad_large_size", &GP::squadLargeSize);
        t.Add("squad_flash_period_start_ms", &GP::squadFlashPeriodStartMs);
        t.Add("squad_flash_period_end_ms", &GP::squadFlashPeriodEndMs);
        t.Add("grief_multiplier_avatar", &GP::griefMultiplierAvatar);
        t.Add("grief_multiplier_vehicle", &GP::griefMultiplierVehicle);
        t.Add("grief_multiplier_equipment", &GP::griefMultiplierEquipment);
        t.Add("grief_bonus_death_pedestrian", &GP::griefBonusDeathPedestrian);
        t.Add("grief_bonus_death_vehicle_occupant", &GP::griefBonusDeathVehicleOccupant);
        t.Add("grief_throttle_max", &GP::griefThrottleMax);
        t.Add("grief_lock_max_seconds", &GP::griefLockMaxSeconds);
        t.Add("grief_decrement_rate_seconds", &GP::griefDecrementRateSeconds);
        t.Add("grief_max_points_per_period", &GP::griefMaxPointsPerPeriod);
        t.Add("grief_max_points_clamp_period_seconds", &GP::griefMaxPointsClampPeriodSeconds);
        t.Add("grief_accumulator_cycle_period_seconds", &GP::griefAccumulatorCyclePeriodSeconds);
        t.Add("uplink_see_friendlies_reset_time_seconds", &GP::uplinkSeeFriendliesResetTimeSeconds);
        t.Add("uplink_see_enemies_reset_time_seconds", &GP::uplinkSeeEnemiesResetTimeSeconds);
        t.Add("uplink_emp_blast_reset_time_seconds", &GP::uplinkEmpBlastResetTimeSeconds);
        t.Add("uplink_orbital_strike_reset_time_seconds", &GP::uplinkOrbitalStrikeResetTimeSeconds);
        // The flag keys share the one gameFlags word. The constant passed is a bit position, not a
        // mask, as the shift in the constructor shows, so two flags must not have the same number.
        t.AddFlag("uplink_see_friendlies_caverns_enabled", &GP::gameFlags,
                  GP::kUplinkSeeFriendliesCavernsEnabled);
        t.AddFlag("uplink_see_enemies_caverns_enabled", &GP::gameFlags,
                  GP::kUplinkSeeEnemiesCavernsEnabled);
        t.AddFlag("uplink_emp_blast_caverns_enabled", &GP::gameFlags,
                  GP::kUplinkEmpBlastCavernsEnabled);
        t.AddFlag("uplink_orbital_strike_caverns_enabled", &GP::gameFlags,
                  GP::kUplinkOrbitalStrikeCavernsEnabled);
        t.AddFlag("uplink_squad_recall_sanctuary_enabled", &GP::gameFlags,
                  GP::kUplinkSquadRecallSanctuaryEnabled);
        t.AddFlag("uplink_platoon_recall_sanctuary_enabled", &GP::gameFlags,
                  GP::kUplinkPlatoonRecallSanctuaryEnabled);
        t.AddFlag("platoon_leader_command_resets_all_squad_timers", &GP::gameFlags,
                  GP::kPlatoonLeaderCommandResetsAllSquadTimers);
        t.AddFlag("use_cowboy_hats", &GP::gameFlags, GP::kUseCowboyHats);
        t.Add("environmental_damage_time_interval", &GP::environmentalDamageTimeInterval);
        t.Add("enemy_identification_range", &GP::enemyIdentificationRange);
        t.Add("squad_proximity_formation_radius", &GP::squadProximityFormationRadius);
        t.Add("start_certs", &GP::startCerts);
        t.Add("pickup_range", &GP::pickupRange);
        t.Add("player_interaction_range", &GP::playerInteractionRange);
        t.Add("cert_unlearn_grace_period_days", &GP::certUnlearnGracePeriodDays);
        t.Add("max_neutral_bases", &GP::maxNeutralBases);

        // Zip lines, modules, ownership, awards, sounds, battle frames, spam,
        // texts and events.
        t.Add("zip_line_speed_mps", &GP::zipLineSpeedMps);
        t.Add("zip_line_vehicle_damage_health", &GP::zipLineVehicleDamageHealth);
        t.Add("zip_line_vehicle_damage_interval_ms", &GP::zipLineVehicleDamageIntervalMs);
        t.Add("zip_line_vehicle_damage_radius_m", &GP::zipLineVehicleDamageRadiusM);
        t.Add("zip_line_player_enter_radius_xy_m", &GP::zipLinePlayerEnterRadiusXyM);
        t.Add("zip_line_player_leave_radius_xy_m", &GP::zipLinePlayerLeaveRadiusXyM);
        t.Add("zip_line_player_enter_height_m", &GP::zipLinePlayerEnterHeightM);
        t.Add("zip_line_terminus_deconstruct_time", &GP::zipLineTerminusDeconstructTime);
        t.Add("zip_line_terminus_deconstruct_warning1_time",
              &GP::zipLineTerminusDeconstructWarning1Time);
        t.Add("zip_line_terminus_deconstruct_warning2_time",
              &GP::zipLineTerminusDeconstructWarning2Time);
        t.Add("zip_line_terminus_deconstruct_radius", &GP::zipLineTerminusDeconstructRadius);
        t.Add("zip_line_terminus_deconstruct_height", &GP::zipLineTerminusDeconstructHeight);
        t.AddFlag("zip_line_avatar_collision", &GP::gameFlags, GP::kZipLineAvatarCollision);
        t.AddFlag("zip_line_terrain_collision", &GP::gameFlags, GP::kZipLineTerrainCollision);
        t.AddFlag("zip_line_vehicle_collision", &GP::gameFlags, GP::kZipLineVehicleCollision);
        t.AddFlag("zip_line_teleporters_bidirectional", &GP::gameFlags,
                  GP::kZipLineTeleportersBidirectional);
        t.Add("zure_module_max_timer_multiplier", &GP::zureModuleMaxTimerMultiplier);
        t.Add("zure_module_vehicle_timer_multiplier", &GP::zureModuleVehicleTimerMultiplier);
        t.Add("command_experience_multiplier", &GP::commandExperienceMultiplier);
        t.Add("defense_experience_multiplier", &GP::defenseExperienceMultiplier);
        t.Add("llu_carrier_grief_multiplier", &GP::lluCarrierGriefMultiplier);
        t.Add("waypoint_lazer_lifespan_seconds", &GP::waypointLazerLifespanSeconds);
        t.Add("empire_change_delay", &GP::empireChangeDelay);
        t.Add("base_own_min_outfit_title", &GP::baseOwnMinOutfitTitle);
        t.Add("base_own_min_command_rank", &GP::baseOwnMinCommandRank);
        t.Add("base_own_outfit_point_cost", &GP::baseOwnOutfitPointCost);
        t.Add("base_own_outfit_point_req", &GP::baseOwnOutfitPointReq);
        t.Add("base_own_outfit_point_drain", &GP::baseOwnOutfitPointDrain);
        t.Add("base_own_outfit_point_interval", &GP::baseOwnOutfitPointInterval);
        t.Add("base_own_benefit_ping_minutes", &GP::baseOwnBenefitPingMinutes);
        t.Add("base_own_release_delay", &GP::baseOwnReleaseDelay);
        t.Add("op_mult_continent", &GP::opMultContinent);
        t.Add("op_mult_facility", &GP::opMultFacility);
        t.Add("award_statistic_kill_minimum_alive_time_seconds",
              &GP::awardStatisticKillMinimumAliveTimeSeconds);
        t.Add("award_statistic_kill_unique_time_seconds", &GP::awardStatisticKillUniqueTimeSeconds);
        t.Add("award_statistic_revive_minimum_enemy_damage_percentage",
              &GP::awardStatisticReviveMinimumEnemyDamagePercentage);
        t.Add("award_statistic_revive_unique_time_seconds",
              &GP::awardStatisticReviveUniqueTimeSeconds);
        t.Add("force_dome_fire_penalty_s", &GP::forceDomeFirePenaltyS);
        t.Add("population_sensor_continent_threshold_percentage",
              &GP::populationSensorContinentThresholdPercentage);
        t.Add("population_sensor_cavern_threshold_percentage",
              &GP::populationSensorCavernThresholdPercentage);
        t.Add("population_sensor_continent_threshold_count",
              &GP::populationSensorContinentThresholdCount);
        t.Add("population_sensor_cavern_threshold_count",
              &GP::populationSensorCavernThresholdCount);
        t.Add("award_completed_sound", &GP::awardCompletedSound);
        t.Add("award_qualified_sound", &GP::awardQualifiedSound);
        t.Add("pain_grunt_interval", &GP::painGruntInterval);
        t.Add("vehicle_hit_sound_interval", &GP::vehicleHitSoundInterval);
        t.Add("earthquake_sound_volume", &GP::earthquakeSoundVolume);
        t.Add("earthquake_sound_fade_in_time", &GP::earthquakeSoundFadeInTime);
        t.Add("earthquake_sound_fade_out_time", &GP::earthquakeSoundFadeOutTime);
        // bfm_num_caps_to_imprint has a rule of its own (SetBfmCapsToImprint).
        t.Add("bfm_num_kills_to_imprint", &GP::bfmNumKillsToImprint);
        t.Add("bfm_min_cap_xp_for_credit", &GP::bfmMinCapXpForCredit);
        t.Add("bfm_min_resecure_xp_for_credit", &GP::bfmMinResecureXpForCredit);
        t.Add("bfm_imprint_time", &GP::bfmImprintTime);
        t.Add("bfm_safety_period", &GP::bfmSafetyPeriod);
        t.Add("bfm_resecure_cap_interval", &GP::bfmResecureCapInterval);
        t.AddFlag("bfm_reset_imprint_on_unlearn", &GP::gameFlags, GP::kBfmResetImprintOnUnlearn);
        t.Add("voice_macro_spam_count", &GP::voiceMacroSpamCount);
        t.Add("voice_macro_spam_seconds", &GP::voiceMacroSpamSeconds);
        t.Add("broadcast_spam_count", &GP::broadcastSpamCount);
        t.Add("broadcast_spam_seconds", &GP::broadcastSpamSeconds);
        t.Add("zone_spam_count", &GP::zoneSpamCount);
        t.Add("zone_spam_seconds", &GP::zoneSpamSeconds);
        t.Add("squadleader_spam_count", &GP::squadleaderSpamCount);
        t.Add("squadleader_spam_seconds", &GP::squadleaderSpamSeconds);
        t.Add("ntu_refuel_xp_multiplier", &GP::ntuRefuelXpMultiplier);
        t.Add("armor_bonus_pct_vehicles", &GP::armorBonusPctVehicles);
        t.Add("armor_bonus_pct_avatars", &GP::armorBonusPctAvatars);
        // The one flag that the constructor turns on. A new record that is never given this key
        // therefore has it set, while the other flags start clear.
        t.AddFlag("continent_lock_flips_towers", &GP::gameFlags, GP::kContinentLockFlipsTowers);
        t.Add("first_training_mission", &GP::firstTrainingMission);
        t.Add("first_time_help_inspect_time", &GP::firstTimeHelpInspectTime);
        t.AddFlag("use_vaxo", &GP::gameFlags, GP::kUseVaxo);
        t.Add("appeal_url", &GP::appealUrl);
        t.Add("appeal_url_rus", &GP::appealUrlRus);
        t.Add("vaxo_appeal_url", &GP::vaxoAppealUrl);
        t.Add("vaxo_appeal_url_rus", &GP::vaxoAppealUrlRus);
        // tactics_data_refresh_rates is a list (SetProperty).
        t.Add("global_status_au_mail_from", &GP::globalStatusAuMailFrom);
        t.Add("global_status_au_mail_subject", &GP::globalStatusAuMailSubject);
        t.Add("global_status_au_mail_text", &GP::globalStatusAuMailText);
        t.Add("global_status_ol_mail_from", &GP::globalStatusOlMailFrom);
        t.Add("global_status_ol_mail_subject", &GP::globalStatusOlMailSubject);
        t.Add("global_status_ol_mail_text", &GP::globalStatusOlMailText);
        t.Add("global_status_zu_mail_from", &GP::globalStatusZuMailFrom);
        t.Add("global_status_zu_mail_subject", &GP::globalStatusZuMailSubject);
        t.Add("global_status_zu_mail_text", &GP::globalStatusZuMailText);
        t.Add("deployable_ownership_lost_seconds", &GP::deployableOwnershipLostSeconds);
        t.Add("fav_blackops", &GP::favBlackops);
        t.AddFlag("blackops_disabled", &GP::gameFlags, GP::kBlackopsDisabled);
        t.AddFlag("surge_event", &GP::gameFlags, GP::kSurgeEvent);
        t.AddFlag("valentine_event", &GP::gameFlags, GP::kValentineEvent);
        return t;
    }();
    return table;
}

// Keys with a rule of their own that a plain member pointer cannot express. SetProperty compares
// them one by one after the table has failed to match.
struct GameListKeys {
    StringRef bfmNumCapsToImprint{"bfm_num_caps_to_imprint"};
    StringRef tacticsDataRefreshRates{"tactics_data_refresh_rates"};
};

// Built once on first call, like the key table, so the names are not made again for each key that
// SetProperty handles.
const GameListKeys& ListKeys() {
    static const GameListKeys keys;
    return keys;
}

// The numbered keys, tested in this order.
enum class GamePrefix {
    kLavaDamage,
    kFavDefault,
    kFavStart,
    kImplantSlotRank,
    kGriefAccumulatorMultiplier,
    kGriefAccumulatorMinGriefPoints,
    kEventOverrideCerts,
    kEvent,
    kPurchaseExempt,
    kArmorNotAllowedOnZone,
    kRepairLevelCerts,
};

// Pairs the text a key must start with and the case of the switch in SetPrefixedProperty that
// handles it.
struct GamePrefixRow {
    const char* prefix;
    GamePrefix kind;
};

// The first row that matches wins, so a longer prefix must stand before a shorter one that it
// begins with: with "event_" first, "event_override_certs_x" would be read as an event named
// "override_certs_x". What follows the prefix is parsed from its first character, so the separator
// has to be part of the row. After "implant_slot_rank" the digit comes at once;
// "implant_slot_rank_2" would leave "_2", which reads as 0.
constexpr GamePrefixRow kGamePrefixes[] = {
    {"lava_damage", GamePrefix::kLavaDamage},
    {"fav_default_", GamePrefix::kFavDefault},
    {"fav_start_", GamePrefix::kFavStart},
    {"implant_slot_rank", GamePrefix::kImplantSlotRank},
    {"grief_accumulator_multiplier_", GamePrefix::kGriefAccumulatorMultiplier},
    {"grief_accumulator_min_grief_points_", GamePrefix::kGriefAccumulatorMinGriefPoints},
    {"event_override_certs_", GamePrefix::kEventOverrideCerts},
    {"event_", GamePrefix::kEvent},
    {"purchase_exempt_", GamePrefix::kPurchaseExempt},
    {"armor_not_allowed_on_zone", GamePrefix::kArmorNotAllowedOnZone},
    {"repair_level_certs", GamePrefix::kRepairLevelCerts},
};

// The avatar models that an armour word stands for, in table order.
struct ArmorWordModels {
    const char* word;
    // Rows with fewer than six names leave the remaining pointers null, as the three "hev_" rows
    // do, so loops over this array must skip null. A word with more than six models needs a larger
    // array.
    const char* models[6];
};

constexpr ArmorWordModels kArmorWordModels[] = {
    {"light", {"auflite", "aumlite", "olflite", "olmlite", "zuflite", "zumlite"}},
    {"medium", {"aufmed", "aummed", "olfmed", "olmmed", "zufmed", "zummed"}},
    {"stealth", {"aufsth", "aumsth", "olfsth", "olmsth", "zufsth", "zumsth"}},
    {"hev_aa", {"hvytr_antiaircraft", "olhev_antiaircraft", "zuhev_antiaircraft"}},
    {"hev_ai", {"hvytr_antipersonnel", "olhev_antipersonnel", "zuhev_antipersonnel"}},
    {"hev_av", {"hvytr_antivehicular", "olhev_antivehicular", "zuhev_antivehicular"}},
};

// A number after a prefix: leading white space and a sign allowed, no
// digits give 0; values beyond 64 bits saturate.
int64_t ReadGameNumber(const char* text) {
    // strtoll reports overflow through errno and by returning the largest or smallest value. Only
    // the returned value is used here, so callers must check the range themselves. Text after the
    // digits is ignored: "12abc" gives 12.
    errno = 0;
    return static_cast<int64_t>(std::strtoll(text, nullptr, 10));
}

// An index after a prefix when it lies in 0..kMaxIndexedEntries-1: negative
// indices are ignored, and so are larger ones, which would grow a list
// without limit.
bool ReadGameIndex(const char* text, size_t& index) {
    // A key that ends right after its prefix has no digits and so gives index 0, which passes the
    // test below; such a key writes the first entry.
    const int64_t n = ReadGameNumber(text);
    // The test is made on the 64-bit number, before the cast to size_t, where a negative value
    // would turn into a huge index. The output index is left untouched on failure.
    if (n < 0 || n >= Properties::kMaxIndexedEntries) {
        return false;
    }
    index = static_cast<size_t>(n);
    return true;
}

// Empire 0..2 of an empire code, or false.
bool ReadGameEmpire(const char* code, size_t& empire) {
    // The check keeps the result usable as an index into the arrays with one entry per empire.
    // Codes that map to another number are refused, and the output then keeps its old value.
    const int32_t e = EmpireFromCode(code);
    if (e < 0 || e > 2) {
        return false;
    }
    empire = static_cast<size_t>(e);
    return true;
}

// Returns the entry at index, first lengthening the list if it is too short. Entries skipped on
// the way get the fill value: {6, 12, 18} with index 4 and fill 0 becomes {6, 12, 18, 0, 0}, and
// the last one is returned for writing. There is no upper limit here, so the index must be checked
// beforehand. The reference is good only until the list grows again. T is deduced from both the
// list and the fill, so a literal must have the exact element type, such as 0u or 0.0f.
template <class T>
T& GrowToHold(std::vector<T>& list, size_t index, const T& fill) {
    if (list.size() <= index) {
        list.resize(index + 1, fill);
    }
    return list[index];
}

// Gives GetPurchaseExemptItems a list that outlives the call, since it returns a reference and
// cannot hand out a temporary.
const std::vector<StringRef>& NoGameItems() {
    static const std::vector<StringRef> empty;
    return empty;
}
}  // namespace FILE_LOCAL
}  // namespace

// Sets the defaults that a record has before its keys are read. The braces make lavaDamage a list
// with one entry of 0 for level 0, not an empty list, and give the first three implant slots the
// ranks 6, 12 and 18.
GameProperties::GameProperties()
    : gameFlags(1u << kContinentLockFlipsTowers),
      firstTrainingMission(StringRef::EmptyName()),
      globalStatusAuMailFrom(StringRef::EmptyName()),
      globalStatusAuMailSubject(StringRef::EmptyName()),
      globalStatusAuMailText(StringRef::EmptyName()),
      globalStatusOlMailFrom(StringRef::EmptyName()),
      globalStatusOlMailSubject(StringRef::EmptyName()),
      globalStatusOlMailText(StringRef::EmptyName()),
      globalStatusZuMailFrom(StringRef::EmptyName()),
      globalStatusZuMailSubject(StringRef::EmptyName()),
      globalStatusZuMailText(StringRef::EmptyName()),
      lavaDamage{0},
      implantSlotRanks{6, 12, 18} {
    // The results are dropped on purpose: the calls make sure that both static tables exist once a
    // record has been constructed, so reading the first key does not have to build them.
    FILE_LOCAL::GameKeys();
    FILE_LOCAL::ListKeys();
}

GameProperties::~GameProperties() = default;

// A slot past the end takes the rank of the last entry: with the default list, slot 1 gives 12 and
// slot 7 gives 18. Slots that were skipped while the list grew hold 0 and are returned as 0, not
// replaced by a neighbour.
uint32_t GameProperties::GetImplantSlotRank(uint32_t slot) const {
    // back() on an empty vector is undefined, so this case must be settled first.
    if (implantSlotRanks.empty()) {
        return 0;
    }
    return slot < implantSlotRanks.size() ? implantSlotRanks[slot] : implantSlotRanks.back();
}

uint32_t GameProperties::GetBfmCapsToImprint(int32_t empire) const {
    if (empire >= 0 && empire <= 2) {
        return bfmNumCapsToImprint[static_cast<size_t>(empire)];
    }
    // For a number that is not one of the three empires the strictest count applies: with 3, 5 and
    // 4 stored, empire 1 gets 5, and so does -1.
    return *std::max_element(bfmNumCapsToImprint.begin(), bfmNumCapsToImprint.end());
}

// The reference points into the record for empires 0 to 2, so a later purchase_exempt_ key for the
// same empire changes what the caller sees. Other numbers give a shared empty list.
const std::vector<StringRef>& GameProperties::GetPurchaseExemptItems(int32_t empire) const {
    if (empire >= 0 && empire <= 2) {
        return purchaseExempt[static_cast<size_t>(empire)];
    }
    return FILE_LOCAL::NoGameItems();
}

// Replaces or removes the list of avatar models barred in one zone. It takes the whole key and
// skips the prefix by length alone, without comparing it, so the caller must already have matched
// the prefix. False means that the key or the zone number was refused and nothing was changed.
bool GameProperties::ParseArmorNotAllowedOnZone(const char* keyText, const char* value) {
    namespace d = FILE_LOCAL;
    const char* key = keyText != nullptr ? keyText : "";
    const size_t prefixLength = std::strlen("armor_not_allowed_on_zone");
    if (std::strlen(key) < prefixLength) {
        return false;
    }
    const char* rest = key + prefixLength;
    const size_t restLength = std::strlen(rest);
    // Without the lower bound, a key with no number would be read as zone 0, because
    // ReadGameNumber gives 0 when there are no digits.
    if (restLength < 1 || restLength > 31) {
        return false;
    }
    const int64_t zoneNumber = d::ReadGameNumber(rest);
    // Tested before narrowing to 32 bits; cast first, 4294967297 would turn into zone 1.
    if (zoneNumber < kMinArmorZone || zoneNumber > kMaxArmorZone) {
        return false;
    }
    const int32_t zone = static_cast<int32_t>(zoneNumber);
    const char* text = value != nullptr ? value : "";
    // An empty value or a single space removes the zone's entry from the map. This differs from a
    // value made up of unknown words, which leaves an entry with an empty list.
    if (text[0] == '\0' || std::strcmp(text, " ") == 0) {
        armorNotAllowedOnZone.erase(zone);
        return true;
    }
    // Creates the entry if the zone has none. Clearing it makes a repeated key replace the earlier
    // list, not add to it.
    std::vector<StringRef>& models = armorNotAllowedOnZone[zone];
    models.clear();
    // Keeps the list free of duplicates while preserving the order of first mention: "light"
    // followed by "auflite" still gives six models, since "light" has already added that one.
    const auto addModel = [&models](const char* model) {
        const StringRef atom = InternName(model);
        if (std::find(models.begin(), models.end(), atom) == models.end()) {
            models.push_back(atom);
        }
    };
    std::vector<StringRef> words;
    ParseStringRefVector(text, words, d::kSourceFile);
    // Each word is tried first as an armour word, which stands for a whole row of models, and then
    // as the name of a single model. A word that is neither is dropped without a message.
    for (StringRef word : words) {
        bool found = false;
        for (const d::ArmorWordModels& row : d::kArmorWordModels) {
            if (word == InternName(row.word)) {
                for (const char* model : row.models) {
                    if (model != nullptr) {
                        addModel(model);
                    }
                }
                found = true;
                break;
            }
        }
        // The found flag makes this search do nothing once the word has been matched, either as an
        // armour word above or by an earlier model here.
        for (const d::ArmorWordModels& row : d::kArmorWordModels) {
            for (const char* model : row.models) {
                if (!found && model != nullptr && word == InternName(model)) {
                    addModel(model);
                    found = true;
                }
            }
        }
    }
    return true;
}

// Three numbers are taken as one count per empire, in the order 0, 1, 2. With any other number of
// values the first one applies to all three, so 5 and 7 give 5, 5, 5. An empty list leaves the
// present counts alone.
void GameProperties::SetBfmCapsToImprint(const char* text) {
    std::vector<uint32_t> counts;
    ParseUnsignedVector(text, counts, FILE_LOCAL::kSourceFile);
    if (counts.size() == 3) {
        std::copy(counts.begin(), counts.end(), bfmNumCapsToImprint.begin());
    } else if (!counts.empty()) {
        bfmNumCapsToImprint.fill(counts.front());
    }
}

// Handles keys whose last part is data. True means that the prefix was recognised, not that
// something was stored: a bad index, empire or zone is skipped, yet the key still counts as
// handled and does not go on to the table or the base class. The text must not be null, because it
// is used to build a std::string; SetProperty sees to that.
bool GameProperties::SetPrefixedProperty(const char* key, const char* text) {
    namespace d = FILE_LOCAL;
    const d::GamePrefixRow* match = nullptr;
    for (const d::GamePrefixRow& row : d::kGamePrefixes) {
        // Compares only the length of the prefix and ignores case, so the rest of the key can be
        // anything.
        if (strncasecmp(key, row.prefix, std::strlen(row.prefix)) == 0) {
            match = &row;
            break;
        }
    }
    if (match == nullptr) {
        return false;
    }
    const char* rest = key + std::strlen(match->prefix);
    size_t index = 0;
    size_t empire = 0;
    switch (match->kind) {
        case d::GamePrefix::kLavaDamage: {
            const int64_t level = d::ReadGameNumber(rest);
            // Levels have their own limit here instead of the general one in ReadGameIndex. The
            // list grows only for a level that passes.
            if (level >= 0 && level < kLavaDamageLevels) {
                int32_t damage = 0;
                // Unreadable text stores 0 for the level, so a value set earlier does not survive
                // it.
                if (!ParseInteger(text, damage)) {
                    damage = 0;
                }
                d::GrowToHold(lavaDamage, static_cast<size_t>(level), 0) = damage;
            }
            break;
        }
        case d::GamePrefix::kFavDefault:
            if (d::ReadGameEmpire(rest, empire)) {
                ParseString(text, favDefault[empire]);
            }
            break;
        case d::GamePrefix::kFavStart: {
            // The two-character empire code must be present before it is copied and before rest +
            // 2 is read; a shorter rest would put that pointer past the end of the key.
            if (std::strlen(rest) < 2) {
                break;
            }
            const std::string code(rest, 2);
            // Both parts are checked before the list is touched, so a bad code or index does not
            // leave empty favourites behind. With nothing after the code, the index is 0.
            if (!d::ReadGameEmpire(code.c_str(), empire) || !d::ReadGameIndex(rest + 2, index)) {
                break;
            }
            FavoriteStart& favorite = d::GrowToHold(favStart[empire], index, FavoriteStart{});
            const std::string value = text;
            // Only the first space splits the value: "a b c" gives the name "a" and the text "b
            // c". Without a space the whole value serves as both.
            const size_t space = value.find(' ');
            if (space == std::string::npos) {
                favorite.name = value;
                favorite.text = value;
            } else {
                favorite.name = value.substr(0, space);
                favorite.text = value.substr(space + 1);
            }
            break;
        }
        case d::GamePrefix::kImplantSlotRank:
            if (d::ReadGameIndex(rest, index)) {
                // Setting a slot well past the end leaves the slots between at 0, and
                // GetImplantSlotRank then returns 0 for them.
                ParseUnsigned(text, d::GrowToHold(implantSlotRanks, index, 0u));
            }
            break;
        case d::GamePrefix::kGriefAccumulatorMultiplier:
            if (d::ReadGameIndex(rest, index)) {
                float& factor = d::GrowToHold(griefAccumulatorMultipliers, index, 0.0f);
                if (!ParseFloat(text, factor)) {
                    // Unreadable text gives a neutral factor of 1, whereas entries skipped while
                    // the list grew hold 0. The two cases can be told apart by their value.
                    factor = 1.0f;
                }
            }
            break;
        case d::GamePrefix::kGriefAccumulatorMinGriefPoints:
            if (d::ReadGameIndex(rest, index)) {
                float& minimum = d::GrowToHold(griefAccumulatorMinGriefPoints, index, 0.0f);
                if (!ParseFloat(text, minimum)) {
                    minimum = 0.0f;
                }
            }
            break;
        case d::GamePrefix::kEventOverrideCerts: {
            const StringRef event = InternName(rest);
            std::vector<StringRef> names;
            ParseStringRefVector(text, names, d::kSourceFile);
            // An empty list removes the event's entry, so a key in this map always has at least
            // one name. Parsing into a local list first lets the new names be moved in as a whole.
            if (names.empty()) {
                eventOverrideCerts.erase(event);
            } else {
                eventOverrideCerts[event] = std::move(names);
            }
            break;
        }
        case d::GamePrefix::kEvent: {
            const StringRef event = InternName(rest);
            std::vector<std::string> words;
            ParseStringVector(text, words, d::kSourceFile);
            // The single word "none", in lower case, removes the event, and two words set its pair
            // of empires. Any other number of words, or a different single word, leaves the
            // earlier entry as it was.
            if (words.size() == 1 && words[0] == "none") {
                events.erase(event);
            } else if (words.size() == 2) {
                // The codes are stored as EmpireFromCode returns them, without the 0 to 2 check of
                // ReadGameEmpire, so these numbers should not be used as array indices unchecked.
                events[event] = EventEmpires{EmpireFromCode(words[0].c_str()),
                                             EmpireFromCode(words[1].c_str())};
            }
            break;
        }
        case d::GamePrefix::kPurchaseExempt:
            if (d::ReadGameEmpire(rest, empire)) {
                // Emptied before parsing so that a repeated key replaces the empire's list; an
                // empty value leaves the empire with no items of its own from before.
                purchaseExempt[empire].clear();
                ParseStringRefVector(text, purchaseExempt[empire], d::kSourceFile);
            }
            break;
        case d::GamePrefix::kArmorNotAllowedOnZone:
            // Gets the full key, not rest, because the method strips the prefix itself. Its result
            // is not needed, since the key counts as handled either way.
            ParseArmorNotAllowedOnZone(key, text);
            break;
        case d::GamePrefix::kRepairLevelCerts:
            if (d::ReadGameIndex(rest, index)) {
                std::vector<StringRef>& names =
                    d::GrowToHold(repairLevelCerts, index, std::vector<StringRef>{});
                // The entry may already hold names from an earlier key with the same level, and
                // these must not mix with the new ones.
                names.clear();
                ParseStringRefVector(text, names, d::kSourceFile);
            }
            break;
    }
    return true;
}

// Returns true as soon as one route takes the key; only a key that none of them knows reaches the
// base class, whose answer is passed on.
bool GameProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    // The helpers below need a real string, so null is treated as an empty value for them.
    const char* value = text != nullptr ? text : "";
    if (SetPrefixedProperty(key.c_str(), value)) {
        return true;
    }
    if (d::GameKeys().Apply(*this, key, value)) {
        return true;
    }
    const d::GameListKeys& lists = d::ListKeys();
    if (key == lists.bfmNumCapsToImprint) {
        SetBfmCapsToImprint(value);
        return true;
    }
    if (key == lists.tacticsDataRefreshRates) {
        ParseUnsignedVector(value, tacticsDataRefreshRates, d::kSourceFile);
        return true;
    }
    // The base class gets the original pointer, so it can still tell null from an empty value.
    return Properties::SetProperty(key, text);
}
