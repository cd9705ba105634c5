/*
 * Turns the text settings of a battle frame type into typed fields and answers questions about
 * them. SetProperty offers a key first to the numbered constraint keys, then to the keys whose
 * value is converted or limited, then to a table of plain rows, and last to the two base records.
 * The constraint keys fill parallel lists that grow separately, so one number may exist in one
 * list and not in another; the constraint queries therefore check the size of the list they read
 * and fall back to a default. Two derived sets are refreshed while keys are read: the shield
 * effect names follow the shield levels, and the inverse base speeds follow the base speeds. Code
 * that writes those source fields directly leaves the derived ones stale.
 */
#include "knclient/properties/ClientFrameVehicleProperties.h"

#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/files/IniFile.h"
#include "core/math/CRandom.h"
#include "knobjects/shared/items/NumberedKey.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using Record = ClientFrameVehicleProperties;
using Table = RecordKeyTable<Record>;
using Key = Table::Key;

// Tags of the table rows whose text needs code of its own; the lambda in SetProperty switches on
// them. A new tag needs a case there, because the default branch treats a tag it does not name as
// a base speed.
enum Special { kNameSet, kShieldLevels, kBaseSpeed };

// The table is built on the first call and shared by every record of this class. That works
// because its rows hold member pointers and not addresses inside one record; the record is
// supplied at read time.
const Table& Keys() {
    static const Table table = [] {
        Table t;
        // Flag rows take a bit number, not a mask: kUseBipedalWhenRunning is 2 and stands for the
        // bit of value 4, which is also how TestFrameFlag shifts.
        t.AddFlag("physics_use_quat_diffs", &Record::frameFlags, Record::kPhysicsUseQuatDiffs);
        t.AddFlag("movement_use_bipedal_when_walking", &Record::frameFlags,
                  Record::kUseBipedalWhenWalking);
        t.AddFlag("movement_use_bipedal_when_running", &Record::frameFlags,
                  Record::kUseBipedalWhenRunning);
        t.Add("bfm_shield_levels", Key::Special{kShieldLevels});
        t.Add("movement_base_walk_forwards_speed", Key::Special{kBaseSpeed});
        t.Add("movement_base_walk_backwards_speed", Key::Special{kBaseSpeed});
        t.Add("movement_base_run_forwards_speed", Key::Special{kBaseSpeed});
        t.Add("movement_base_run_backwards_speed", Key::Special{kBaseSpeed});
        t.Add("movement_base_turn_speed", Key::Special{kBaseSpeed});
        t.Add("camera_shake_effect", &Record::cameraShakeEffect);
        t.Add("left_foot_bone_name", &Record::leftFootBoneName);
        t.Add("right_foot_bone_name", &Record::rightFootBoneName);
        t.Add("left_foot_physics_model_name", &Record::leftFootPhysicsModelName);
        t.Add("right_foot_physics_model_name", &Record::rightFootPhysicsModelName);
        // The movement_run_forwards_speed and movement_run_backwards_speed keys have no row,
        // because SetConvertedKey takes them before the table is searched. A row added for them
        // here would never be reached.
        t.Add("movement_walk_forwards_speed", &Record::movementWalkForwardsSpeed);
        t.Add("movement_walk_backwards_speed", &Record::movementWalkBackwardsSpeed);
        t.Add("movement_turn_speed", &Record::movementTurnSpeed);
        t.Add("movement_flight_takeoff_elevation_increment",
              &Record::movementFlightTakeoffElevationIncrement);
        t.Add("movement_flight_elevation_increment", &Record::movementFlightElevationIncrement);
        // An integer field in angle units, unlike movement_turn_speed, which stays a plain float.
        // The default of 1365 is 30 degrees: 30 * 45.511112 = 1365.33, truncated.
        t.Add("movement_flight_turn_speed", Key::Angle{&Record::movementFlightTurnSpeed});
        t.Add("movement_flight_max_speed", &Record::movementFlightMaxSpeed);
        t.Add("movement_flight_speed_increment", &Record::movementFlightSpeedIncrement);
        t.Add("movement_flight_strafe_increment", &Record::movementFlightStrafeIncrement);
        t.Add("movement_flight_capacitor_use_rate", &Record::movementFlightCapacitorUseRate);
        t.Add("movement_flight_capacitor_xymovement_use_rate",
              &Record::movementFlightCapacitorXymovementUseRate);
        t.Add("movement_flight_capacitor_recharge_rate",
              &Record::movementFlightCapacitorRechargeRate);
        t.Add("movement_flight_max_downward_velocity", &Record::movementFlightMaxDownwardVelocity);
        t.Add("anim_slow_down_factor", &Record::animSlowDownFactor);
        t.Add("frame_turn_penalty_when_walking", &Record::frameTurnPenaltyWhenWalking);
        t.Add("frame_turn_penalty_when_running", &Record::frameTurnPenaltyWhenRunning);
        t.Add("child_effect_mesh_seq_names", Key::Special{kNameSet});
        t.Add("flight_pack_open_anim_name", &Record::flightPackOpenAnimName);
        t.Add("flight_pack_close_anim_name", &Record::flightPackCloseAnimName);
        t.Add("remote_physics_name", &Record::remotePhysicsName);
        t.Add("death_small_explosion_interval", &Record::deathSmallExplosionInterval);
        t.Add("dfa_infantry_ramming_multiplier", &Record::dfaInfantryRammingMultiplier);
        t.Add("dfa_additional_damage_per_interval", &Record::dfaAdditionalDamagePerInterval);
        t.Add("dfa_interval", &Record::dfaInterval);
        t.Add("shieldgen_mesh", &Record::shieldgenMesh);
        t.Add("shieldgen_destroyed_mesh", &Record::shieldgenDestroyedMesh);
        t.Add("shieldgen_parent_bone", &Record::shieldgenParentBone);
        t.Add("shieldgen_child_bone", &Record::shieldgenChildBone);
        t.Add("flight_pack_mesh_name", &Record::flightPackMeshName);
        t.Add("flight_pack_mesh_destroyed_name", &Record::flightPackMeshDestroyedName);
        t.Add("flight_pack_mesh_parent_bone", &Record::flightPackMeshParentBone);
        t.Add("flight_pack_mesh_child_bone", &Record::flightPackMeshChildBone);
        t.Add("movement_camera_smoothing_size", &Record::movementCameraSmoothingSize);
        t.Add("bipedal_max_velocity_multiplier", &Record::bipedalMaxVelocityMultiplier);
        t.Add("water_midsection_offset", &Record::waterMidsectionOffset);
        t.Add("water_turn_off_height", &Record::waterTurnOffHeight);
        t.Add("water_left_leg_effect_name", &Record::waterLeftLegEffectName);
        t.Add("water_right_leg_effect_name", &Record::waterRightLegEffectName);
        t.Add("water_mid_effect_name", &Record::waterMidEffectName);
        t.Add("sound_stride", Key::NamesWithSource{&Record::soundStride, Record::kSourceName});
        t.Add("sound_stride_range", &Record::soundStrideRange);
        t.Add("sound_stride_volume", &Record::soundStrideVolume);
        t.Add("sound_crouch", &Record::soundCrouch);
        t.Add("sound_uncrouch", &Record::soundUncrouch);
        t.Add("sound_footfall_range", &Record::soundFootfallRange);
        t.Add("sound_footfall_volume", &Record::soundFootfallVolume);
        t.Add("sound_land_range", &Record::soundLandRange);
        t.Add("sound_land_volume", &Record::soundLandVolume);
        t.Add("sound_shield_activate", &Record::soundShieldActivate);
        t.Add("sound_shield_deactivate", &Record::soundShieldDeactivate);
        t.Add("sound_shield_warning", &Record::soundShieldWarning);
        t.Add("sound_shield_impact", &Record::soundShieldImpact);
        t.Add("sound_trunk_item_destroyed", &Record::soundTrunkItemDestroyed);
        t.Add("sound_run_engage", &Record::soundRunEngage);
        t.Add("sound_run_disengage", &Record::soundRunDisengage);
        t.Add("turn_render_elevation_height", &Record::turnRenderElevationHeight);
        t.Add("turn_render_elevation_time", &Record::turnRenderElevationTime);
        t.Add("fast_transit_mode_enable_time", &Record::fastTransitModeEnableTime);
        t.Add("fast_transit_mode_disable_time", &Record::fastTransitModeDisableTime);
        t.Add("max_splash_depth", &Record::maxSplashDepth);
        t.Add("bfm_shield_active_effect_interval_min", &Record::bfmShieldActiveEffectIntervalMin);
        t.Add("bfm_shield_active_effect_interval_range",
              &Record::bfmShieldActiveEffectIntervalRange);
        t.Add("sound_jet_loop", &Record::soundJetLoop);
        t.Add("sound_jet_elevate_volume", &Record::soundJetElevateVolume);
        t.Add("sound_jet_strafe_and_turn_volume", &Record::soundJetStrafeAndTurnVolume);
        t.Add("component_damage_minor_sound", &Record::componentDamageMinorSound);
        t.Add("component_damage_sound", &Record::componentDamageSound);
        t.Add("component_damage_major_sound", &Record::componentDamageMajorSound);
        t.Add("component_destroyed_sound", &Record::componentDestroyedSound);
        t.Add("gunner_root_offset_standing", &Record::gunnerRootOffsetStanding);
        t.Add("gunner_root_offset_crouched", &Record::gunnerRootOffsetCrouched);
        t.Add("reengage_run_after_flying_velocity_threshold",
              &Record::reengageRunAfterFlyingVelocityThreshold);
        // The defaults of this pair, 45 and 455, are 1 and 10 degrees in angle units (45.51 and
        // 455.11, truncated).
        t.Add("min_angle_diff_when_hitting_something",
              Key::Angle{&Record::minAngleDiffWhenHittingSomething});
        t.Add("max_angle_diff_when_hitting_something",
              Key::Angle{&Record::maxAngleDiffWhenHittingSomething});
        t.Add("czone_xy_radius", &Record::czoneXyRadius);
        t.Add("czone_z_height", &Record::czoneZHeight);
        t.Add(
            "ignore_collisions_for_physics_cookies",
            Key::NamesWithSource{&Record::ignoreCollisionsForPhysicsCookies, Record::kSourceName});
        return t;
    }();
    return table;
}

// Tells SetConstraintKey which of the parallel lists a matched prefix writes to. kType is the
// exception, filling three lists from one text.
enum class Constraint {
    kName,
    kParentBones,
    kBones,
    kAxis,
    kDefaultAngle,
    kType,
    kMotorPower,
};
// Ties the fixed part of a constraint key to its list; the constraint number follows the text in
// the key.
struct ConstraintPrefix {
    const char* text;
    Constraint list;
};
// The search takes the first prefix that matches. No entry here is the beginning of another, so
// their order does not matter; a new entry that begins like a longer one would have to come after
// it.
constexpr ConstraintPrefix kConstraintPrefixes[] = {
    {"physics_constraint_name", Constraint::kName},
    {"physics_parent_mesh_seq_bone_name", Constraint::kParentBones},
    {"physics_mesh_seq_bone_name", Constraint::kBones},
    {"physics_constraints_axis_type", Constraint::kAxis},
    {"physics_default_angle", Constraint::kDefaultAngle},
    {"physics_constraint_type", Constraint::kType},
    {"physics_motor_power", Constraint::kMotorPower},
};

// Element n of the list, grown with fill to n + 1 elements.
template <class Value>
Value& At(std::vector<Value>& list, uint32_t n, const Value& fill) {
    // Growing fills the gap as well: with 2 elements and n = 5, elements 2 to 5 all get the fill
    // value. A list that is already long enough is left alone, so values read earlier survive. The
    // reference returned is good only until the list next grows.
    if (list.size() <= n) {
        list.resize(n + 1, fill);
    }
    return list[n];
}

// The same growth for the flag lists, with true as the fill. At cannot serve them, since
// std::vector<bool> packs its elements and has no bool& to return.
void GrowBits(std::vector<bool>& list, uint32_t n) {
    if (list.size() <= n) {
        list.resize(n + 1, true);
    }
}

// Leading decimal numbers; text without one reads 0.
int32_t LeadingInteger(const char* text) {
    return text != nullptr ? static_cast<int32_t>(std::strtol(text, nullptr, 10)) : 0;
}
float LeadingFloat(const char* text) {
    if (text == nullptr) {
        return 0.0f;
    }
    // strtof accepts words such as "inf" and "nan" and overflows to infinity; those become 0 so
    // that later arithmetic sees a finite number.
    const float value = std::strtof(text, nullptr);
    return std::isfinite(value) ? value : 0.0f;
}
// Degrees to angle units, truncated toward zero.
int32_t ToUnits(float degrees) {
    // A full turn is 16,384 units, so 45 degrees gives 2048 and 90 gives 4096. The product is
    // formed in double to keep the fraction exact enough for the truncation.
    const double units = std::trunc(static_cast<double>(degrees) * 45.511112);
    // Past the 32-bit range nothing sensible is meant; keep it in range.
    if (units >= 2147483647.0) {
        return 2147483647;
    }
    if (units <= -2147483648.0) {
        // Written as a subtraction because 2147483648 does not fit an int, so the lowest value
        // cannot be spelled as one negated int literal.
        return -2147483647 - 1;
    }
    return static_cast<int32_t>(units);
}

// A word of the constraint type: a boolean, or true for anything else.
bool FlagWord(StringRef word) {
    bool on = true;
    // The result is taken from the parser only if it reports success; otherwise the answer is
    // true, whatever the parser left in the variable.
    return Properties::ParseBoolean(word.c_str(), on) ? on : true;
}

// Fetches a sound that has no field or table row in this class, by its name among the record's
// sound entries.
const SoundEntry& Named(const Record& record, const char* name) {
    return record.GetSoundEntry(InternName(name));
}

// A return of 0 has two meanings: past the list out keeps its old contents, while an entry inside
// the list without names empties out. Callers that reuse a vector must not read it after a 0
// without clearing it themselves.
template <class List>
size_t CopyNames(const List& lists, uint32_t index, std::vector<StringRef>& out) {
    if (index >= lists.size()) {
        return 0;
    }
    out.assign(lists[index].begin(), lists[index].end());
    return out.size();
}
}  // namespace FILE_LOCAL
}  // namespace

// The effect list starts with one name and no levels, so it already holds one more name than there
// are levels, as GetShieldActiveEffect expects.
ClientFrameVehicleProperties::ClientFrameVehicleProperties()
    : cameraShakeEffect(InternName("camera_shake_colossus")),
      shieldLevelEffects{InternName("shield_active")} {}

ClientFrameVehicleProperties::~ClientFrameVehicleProperties() = default;

// Splits the key into a known prefix and a number, then stores the value at that number in the
// list the prefix names. Once a prefix matches, the answer is true even if the number is refused,
// so the key is not offered to the table or the base records.
bool ClientFrameVehicleProperties::SetConstraintKey(StringRef key, const char* text) {
    const char* keyText = key.c_str();
    const FILE_LOCAL::ConstraintPrefix* prefix = nullptr;
    for (const FILE_LOCAL::ConstraintPrefix& candidate : FILE_LOCAL::kConstraintPrefixes) {
        if (NumberedKey::HasPrefix(keyText, candidate.text)) {
            prefix = &candidate;
            break;
        }
    }
    if (prefix == nullptr) {
        return false;
    }
    const char* number = keyText + std::strlen(prefix->text);
    // Blanks are allowed between prefix and number, so "physics_motor_power 3" and
    // "physics_motor_power3" name the same entry.
    while (*number == ' ' || *number == '\t') {
        ++number;
    }
    uint32_t n = 0;
    const char* rest = nullptr;
    // The upper limit matters because At allocates up to the number given: one key with a huge
    // number would otherwise create that many entries.
    if (!NumberedKey::ReadOrZero(number, n, rest)) {
        // Server overrides could otherwise grow the table without bound.
        if (!mRejectedNumberLogged) {
            mRejectedNumberLogged = true;
            klog::Error("ClientFrameVehicleProperties", "SetProperty",
                        "%s: key '%s' is not numbered 0 to %d; ignored", GetName().c_str(), keyText,
                        Properties::kMaxIndexedEntries - 1);
        }
        return true;
    }
    // A null text is treated as an empty one, since strcasecmp below needs a real string.
    const char* value = text != nullptr ? text : "";
    using FILE_LOCAL::At;
    using FILE_LOCAL::Constraint;
    switch (prefix->list) {
        case Constraint::kName:
            At(constraintNames, n, StringRef::EmptyName()) = InternName(value);
            break;
        case Constraint::kParentBones:
        case Constraint::kBones: {
            std::vector<StringRef> words;
            (void)Properties::ParseStringRefVector(value, words);
            std::vector<StringRef>& names =
                At(prefix->list == Constraint::kBones ? constraintBoneNames
                                                      : constraintParentBoneNames,
                   n, std::vector<StringRef>());
            // Names are appended, not replaced. A key given as "a b" and later as "c" for the same
            // number leaves a, b and c, unlike the other constraint values, where the last text
            // wins.
            names.insert(names.end(), words.begin(), words.end());
            break;
        }
        case Constraint::kAxis: {
            int32_t axis = 1;
            if (strcasecmp(value, "x") == 0) {
                axis = 0;
            } else if (strcasecmp(value, "y") == 0) {
                axis = 1;
            } else if (strcasecmp(value, "z") == 0) {
                axis = 2;
            } else {
                // Numbers 0, 1 and 2 are accepted for x, y and z, and any other number gives 1.
                // Text without a number reads 0 and so selects x.
                const int32_t read = FILE_LOCAL::LeadingInteger(value);
                axis = read >= 0 && read <= 2 ? read : 1;
            }
            // This class has no query for axis types, default angles or motor powers. Code that
            // reads those lists must check the size itself, as a constraint may have a name and no
            // entry here.
            At(constraintAxisTypes, n, 1) = axis;
            break;
        }
        case Constraint::kDefaultAngle:
            At(constraintDefaultAngles, n, 0) =
                FILE_LOCAL::ToUnits(FILE_LOCAL::LeadingFloat(value));
            break;
        case Constraint::kMotorPower:
            // The 100000 only fills entries that were skipped. For the entry being set, text
            // without a number stores 0.
            At(constraintMotorPowers, n, 100000.0f) = FILE_LOCAL::LeadingFloat(value);
            break;
        case Constraint::kType: {
            // All three lists are grown before the text is read, so the plain indexing further
            // down stays in range. New entries start as a hinge with both flags true.
            At(constraintTypes, n, static_cast<int32_t>(kHinge));
            FILE_LOCAL::GrowBits(constraintOrientationSet, n);
            FILE_LOCAL::GrowBits(constraintPositionSet, n);
            std::vector<StringRef> words;
            (void)Properties::ParseStringRefVector(value, words);
            // The text is a type word, then the position flag, then the orientation flag. The type
            // is rewritten each time and falls back to hinge, whereas a missing flag word leaves
            // the stored flag as it was: "hinge" after an earlier text with flags keeps those
            // flags.
            int32_t type = kHinge;
            if (!words.empty()) {
                const char* first = words[0].c_str();
                if (strcasecmp(first, "rpro") == 0) {
                    type = kRpro;
                } else if (strcasecmp(first, "hinge") == 0) {
                    type = kHinge;
                } else {
                    const int32_t read = FILE_LOCAL::LeadingInteger(first);
                    // A numeric type is accepted too: 1 means rpro, and every other number or word
                    // means hinge.
                    type = read == kRpro ? kRpro : kHinge;
                }
            }
            if (words.size() > 1) {
                constraintPositionSet[n] = FILE_LOCAL::FlagWord(words[1]);
            }
            if (words.size() > 2) {
                constraintOrientationSet[n] = FILE_LOCAL::FlagWord(words[2]);
            }
            constraintTypes[n] = type;
            break;
        }
    }
    return true;
}

// Handles the keys whose stored value differs from the text or belongs to the vehicle record under
// another name. A recognised key returns true even if its value cannot be read; for the values
// read with ParseFloat the old setting then stays.
bool ClientFrameVehicleProperties::SetConvertedKey(StringRef key, const char* text) {
    const char* keyText = key.c_str();
    const auto is = [keyText](const char* name) { return strcasecmp(keyText, name) == 0; };
    if (is("movement_strafe_speed")) {
        // The vehicle record knows this value under its own key, so the text is passed on
        // unchanged with the key replaced.
        static const StringRef strafe = InternName("strafespeed");
        (void)ClientVehicleProperties::SetProperty(strafe, text);
        return true;
    }
    const bool forwards = is("movement_run_forwards_speed");
    if (forwards || is("movement_run_backwards_speed")) {
        float speed = 0.0f;
        // The speed makes a round trip through text because the vehicle record takes its settings
        // as text. For example 10 becomes 35.999713, about 36 km/h. Unreadable text passes nothing
        // on.
        if (Properties::ParseFloat(text, speed)) {
            // The vehicle reads km/h and converts; frames give m/s.
            const std::string converted =
                IniFile::FormatFloat(static_cast<double>(speed * kRunSpeedFactor));
            static const StringRef maxForward = InternName("maxforward");
            static const StringRef maxReverse = InternName("maxreverse");
            (void)ClientVehicleProperties::SetProperty(forwards ? maxForward : maxReverse,
                                                       converted.c_str());
        }
        return true;
    }
    if (is("camera_shake_leg_angle")) {
        // The default of 1592 corresponds to 35 degrees: 35 * 45.511112 = 1592.89, truncated. Text
        // without a number sets 0 instead of keeping the old angle.
        cameraShakeLegAngle = FILE_LOCAL::ToUnits(FILE_LOCAL::LeadingFloat(text));
        return true;
    }
    if (is("camera_shake_dist")) {
        float distance = 0.0f;
        if (Properties::ParseFloat(text, distance)) {
            // Stored squared, so a text of 50 gives 2500, the default. Compare it with a squared
            // distance, never with a plain one.
            cameraShakeDist = distance * distance;
        }
        return true;
    }
    if (is("death_num_small_explosions")) {
        const int32_t count = FILE_LOCAL::LeadingInteger(text);
        // Only the upper end is limited: 20 becomes 15, while 4 stays 4.
        deathNumSmallExplosions = count > kMaxSmallExplosions ? kMaxSmallExplosions : count;
        return true;
    }
    if (is("movement_flight_capacitor_capacity")) {
        float capacity = 0.0f;
        if (Properties::ParseFloat(text, capacity)) {
            // The capacity is a fraction of a full capacitor, so 2.5 is stored as 1 and 0.6 stays
            // as it is.
            movementFlightCapacitorCapacity = capacity > 1.0f ? 1.0f : capacity;
        }
        return true;
    }
    return false;
}

// The loop runs one step past the last level on purpose, to name the state above all levels: three
// levels give shield_active0 to shield_active3. An empty list gives shield_active0 alone, so the
// unnumbered name from the constructor does not return once this has run.
void ClientFrameVehicleProperties::RebuildShieldLevelEffects() {
    shieldLevelEffects.clear();
    for (size_t i = 0; i <= bfmShieldLevels.size(); ++i) {
        shieldLevelEffects.push_back(InternName(("shield_active" + std::to_string(i)).c_str()));
    }
}

bool ClientFrameVehicleProperties::SetProperty(StringRef key, const char* text) {
    // The constraint keys must come first because they carry a number and so could not be found by
    // an exact name. Either helper returning true ends the search.
    if (SetConstraintKey(key, text) || SetConvertedKey(key, text)) {
        return true;
    }
    const FILE_LOCAL::Key* row = FILE_LOCAL::Keys().Find(key);
    if (row == nullptr) {
        (void)ClientVehicleProperties::SetProperty(key, text);
        // Both base records are offered the key, whatever the vehicle record answered, and the
        // caller gets the answer of the shared frame record.
        return FrameVehicleProperties::SetProperty(key, text);
    }
    return row->ReadSpecialOnly(*this, text, [&](int tag, int32_t FILE_LOCAL::Record::*) {
        switch (tag) {
            case FILE_LOCAL::kNameSet:
                // Cleared first so that the new text replaces the old names instead of adding to
                // them. Text that cannot be read therefore still loses the old set.
                childEffectMeshSeqNames.clear();
                return Properties::ParseStringRefVector(text, childEffectMeshSeqNames, kSourceName);
            case FILE_LOCAL::kShieldLevels: {
                bfmShieldLevels.clear();
                const bool read =
                    Properties::ParseUnsignedVector(text, bfmShieldLevels, kSourceName);
                // Done even when reading failed, because the level list was cleared above and the
                // effect names must keep matching its length.
                RebuildShieldLevelEffects();
                return read;
            }
            default: {  // kBaseSpeed
                // One tag serves five keys, so the key is compared with these names to find its
                // slot. This array, the one below and inverseBaseSpeeds must stay in the same
                // order, or a speed would be paired with the wrong inverse.
                static const StringRef keys[5] = {InternName("movement_base_walk_forwards_speed"),
                                                  InternName("movement_base_walk_backwards_speed"),
                                                  InternName("movement_base_run_forwards_speed"),
                                                  InternName("movement_base_run_backwards_speed"),
                                                  InternName("movement_base_turn_speed")};
                float* const speeds[5] = {&movementBaseWalkForwardsSpeed,
                                          &movementBaseWalkBackwardsSpeed,
                                          &movementBaseRunForwardsSpeed,
                                          &movementBaseRunBackwardsSpeed, &movementBaseTurnSpeed};
                float speed = 0.0f;
                // Written as a negated comparison so that NaN is refused along with zero and
                // negative speeds; the division below then never has a zero divisor. A refused
                // value leaves both the speed and its inverse unchanged.
                if (!Properties::ParseFloat(text, speed) || !(speed > 0.0f)) {
                    return false;
                }
                for (int i = 0; i < 5; ++i) {
                    if (key == keys[i]) {
                        *speeds[i] = speed;
                        // Speed and inverse are set together: 20 stores 20 and 0.05.
                        inverseBaseSpeeds[i] = 1.0f / speed;
                    }
                }
                return true;
            }
        }
    });
}

// True means the number lies inside the list, not that a name was given. If number 3 alone was
// named, 0 to 2 return true with the empty name, and 4 returns false with name untouched.
bool ClientFrameVehicleProperties::GetConstraintName(uint32_t index, StringRef& name) const {
    if (index >= constraintNames.size()) {
        return false;
    }
    name = constraintNames[index];
    return true;
}

size_t ClientFrameVehicleProperties::GetConstraintParentBoneNames(
    uint32_t index, std::vector<StringRef>& out) const {
    return FILE_LOCAL::CopyNames(constraintParentBoneNames, index, out);
}

size_t ClientFrameVehicleProperties::GetConstraintBoneNames(uint32_t index,
                                                            std::vector<StringRef>& out) const {
    return FILE_LOCAL::CopyNames(constraintBoneNames, index, out);
}

// -1 marks a number beyond the highest one given a type. A skipped number below that reads as a
// hinge, the fill value.
int32_t ClientFrameVehicleProperties::GetConstraintType(uint32_t index) const {
    return index < constraintTypes.size() ? constraintTypes[index] : -1;
}

// The default equals the fill used by GrowBits, so a constraint without a type key gets the same
// answer whether it lies in a gap or past the end.
bool ClientFrameVehicleProperties::IsConstraintPositionSet(uint32_t index) const {
    return index < constraintPositionSet.size() ? constraintPositionSet[index] : true;
}

bool ClientFrameVehicleProperties::IsConstraintOrientationSet(uint32_t index) const {
    return index < constraintOrientationSet.size() ? constraintOrientationSet[index] : true;
}

StringRef ClientFrameVehicleProperties::GetRandomStrideSound() const {
    // Needed before the draw below, as a remainder by a size of 0 is undefined.
    if (soundStride.empty()) {
        return StringRef::EmptyName();
    }
    // The cast to an unsigned type comes before the remainder, so the index cannot be negative. A
    // sound listed twice is picked about twice as often.
    return soundStride[static_cast<size_t>(CRandom::Global().Next()) % soundStride.size()];
}

const SoundEntry& ClientFrameVehicleProperties::GetExtendWingsSound() const {
    return FILE_LOCAL::Named(*this, "extend_wings");
}

const SoundEntry& ClientFrameVehicleProperties::GetRetractWingsSound() const {
    return FILE_LOCAL::Named(*this, "retract_wings");
}

StringRef ClientFrameVehicleProperties::GetShieldActiveEffect(uint32_t shield) const {
    size_t count = 0;
    // Counts the levels at or below the amount, stopping at the first one above it, so the levels
    // must be in rising order. With levels 100, 200 and 300, an amount of 99 gives shield_active0,
    // exactly 100 gives shield_active1, and 350 passes all three and gives shield_active3.
    while (count < bfmShieldLevels.size() && bfmShieldLevels[count] <= shield) {
        ++count;
    }
    // The effect list always holds one more name than there are levels.
    return count < shieldLevelEffects.size() ? shieldLevelEffects[count] : StringRef::EmptyName();
}

StringRef ClientFrameVehicleProperties::GetComponentDamageSound(int32_t level) const {
    switch (level) {
        case 1:
        case 2:
        case 3:
            return componentDamageMinorSound;
        case 4:
            return componentDamageSound;
        case 5:
        case 6:
            return componentDamageMajorSound;
        case 7:
            return componentDestroyedSound;
        // Covers 0, negative levels and those above 7. A level whose sound key was never given
        // looks the same to the caller, since those fields start as the empty name.
        default:
            return StringRef::EmptyName();
    }
}

// A plain scan of the listed names; with an empty list no cookie is ignored.
bool ClientFrameVehicleProperties::IsIgnoredPhysicsCookie(StringRef name) const {
    for (StringRef cookie : ignoreCollisionsForPhysicsCookies) {
        if (cookie == name) {
            return true;
        }
    }
    return false;
}
