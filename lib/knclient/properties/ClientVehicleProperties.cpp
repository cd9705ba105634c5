/*
 * Turns the key and text pairs of a vehicle's record into typed fields and answers lookups on the
 * result. SetProperty tries its readers in a fixed order: numbered keys, keys with a derived
 * value, the key table, the cloak keys and last the two base classes. A key claimed on the way
 * goes no further. Numbered keys grow plain lists or make sub-records for wheels and deploys,
 * which the record owns and the Find methods look up by number. The list getters answer an index
 * outside their list with an empty name or 0.
 */
#include "knclient/properties/ClientVehicleProperties.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/items/NumberedKey.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using Record = ClientVehicleProperties;
using Table = RecordKeyTable<Record>;
using Key = Table::Key;

// Built on the first call and then shared by all vehicle records. That works because a row holds a
// pointer to member and not an address inside one object; SetProperty supplies the record when it
// calls Read. Keys that SetNumberedKey claims never get this far, so a row for such a key would
// have no effect.
const Table& Keys() {
    static const Table table = [] {
        Table t;
        t.Add("steeringwheelbone", &Record::steeringWheelBone);
        t.Add("steering_wheel_uses_pre_mult", &Record::steeringWheelUsesPreMult);
        t.Add("secondstofullthrottle", &Record::secondsToFullThrottle);
        t.Add("secondstofullreversethrottle", &Record::secondsToFullReverseThrottle);
        // Key::Angles3 marks three-part fields held in angle units, as opposed to plain three-part
        // values.
        t.Add("maxsteeringwheel_left", Key::Angles3{&Record::maxSteeringWheelLeft});
        t.Add("maxsteeringwheel_right", Key::Angles3{&Record::maxSteeringWheelRight});
        t.Add("throttletorque", &Record::throttleTorque);
        t.Add("idletorque", &Record::idleTorque);
        t.Add("braketorque", &Record::brakeTorque);
        t.Add("treadturntorque", &Record::treadTurnTorque);
        t.Add("secondstilinclinepenaltykicksin", &Record::secondsTilInclinePenaltyKicksIn);
        t.Add("firingforce", &Record::firingForce);
        t.Add("strafespeed", &Record::strafeSpeed);
        t.Add("strafefractionatmaxspeed", &Record::strafeFractionAtMaxSpeed);
        t.Add("secondstomaxstrafe", &Record::secondsToMaxStrafe);
        t.Add("secondstozerostrafe", &Record::secondsToZeroStrafe);
        t.Add("maxyawspeed", &Record::maxYawSpeed);
        t.Add("minyawspeed", &Record::minYawSpeed);
        t.Add("flightmaxspeed", &Record::flightMaxSpeed);
        t.Add("flightminspeed", &Record::flightMinSpeed);
        t.Add("aggregateinertiafactors", &Record::aggregateInertiaFactors);
        t.Add("chasecamerabonename", &Record::chaseCameraBoneName);
        t.Add("chasecameraviewpoint", &Record::chaseCameraViewpoint);
        t.Add("freecamerabonename", &Record::freeCameraBoneName);
        t.Add("freecameraviewpoint", &Record::freeCameraViewpoint);
        t.Add("freecamerainitialrotation", Key::Angles3{&Record::freeCameraInitialRotation});
        t.Add("engineidlename", &Record::engineIdleName);
        t.Add("enginelorpmname", &Record::engineLoRpmName);
        t.Add("enginehirpmname", &Record::engineHiRpmName);
        t.Add("enginemindistance", &Record::engineMinDistance);
        t.Add("enginemaxdistance", &Record::engineMaxDistance);
        // The idle, low and high engine sounds each have the same eight rows: a crossover and the
        // values at min, cross and max, first for volume and then for pitch. Keep the three blocks
        // alike when adding to one.
        t.Add("engineidlevolumecrossover", &Record::engineIdleVolumeCrossover);
        t.Add("engineidlevolumeatmin", &Record::engineIdleVolumeAtMin);
        t.Add("engineidlevolumeatcross", &Record::engineIdleVolumeAtCross);
        t.Add("engineidlevolumeatmax", &Record::engineIdleVolumeAtMax);
        t.Add("engineidlepitchcrossover", &Record::engineIdlePitchCrossover);
        t.Add("engineidlepitchatmin", &Record::engineIdlePitchAtMin);
        t.Add("engineidlepitchatcross", &Record::engineIdlePitchAtCross);
        t.Add("engineidlepitchatmax", &Record::engineIdlePitchAtMax);
        t.Add("enginelorpmvolumecrossover", &Record::engineLoRpmVolumeCrossover);
        t.Add("enginelorpmvolumeatmin", &Record::engineLoRpmVolumeAtMin);
        t.Add("enginelorpmvolumeatcross", &Record::engineLoRpmVolumeAtCross);
        t.Add("enginelorpmvolumeatmax", &Record::engineLoRpmVolumeAtMax);
        t.Add("enginelorpmpitchcrossover", &Record::engineLoRpmPitchCrossover);
        t.Add("enginelorpmpitchatmin", &Record::engineLoRpmPitchAtMin);
        t.Add("enginelorpmpitchatcross", &Record::engineLoRpmPitchAtCross);
        t.Add("enginelorpmpitchatmax", &Record::engineLoRpmPitchAtMax);
        t.Add("enginehirpmvolumecrossover", &Record::engineHiRpmVolumeCrossover);
        t.Add("enginehirpmvolumeatmin", &Record::engineHiRpmVolumeAtMin);
        t.Add("enginehirpmvolumeatcross", &Record::engineHiRpmVolumeAtCross);
        t.Add("enginehirpmvolumeatmax", &Record::engineHiRpmVolumeAtMax);
        t.Add("enginehirpmpitchcrossover", &Record::engineHiRpmPitchCrossover);
        t.Add("enginehirpmpitchatmin", &Record::engineHiRpmPitchAtMin);
        t.Add("enginehirpmpitchatcross", &Record::engineHiRpmPitchAtCross);
        t.Add("enginehirpmpitchatmax", &Record::engineHiRpmPitchAtMax);
        t.Add("sound_enginefadeintime", &Record::engineFadeInTime);
        t.Add("sound_enginefadeouttime", &Record::engineFadeOutTime);
        // The underscore keeps this key clear of the "physicsdeploy" prefix, which SetNumberedKey
        // would otherwise claim before the table is asked.
        t.Add("physics_deployed", &Record::physicsDeployed);
        t.Add("trunkzorientation", Key::Angle{&Record::trunkZOrientation});
        t.Add("namefloatposition", &Record::nameFloatPosition);
        t.Add("passengerfloatyoffset", &Record::passengerFloatYOffset);
        t.Add("strafesoundfile", &Record::strafeSoundFile);
        t.Add("strafesoundminvolume", &Record::strafeSoundMinVolume);
        t.Add("strafesoundmaxvolume", &Record::strafeSoundMaxVolume);
        t.Add("strafesoundmindistance", &Record::strafeSoundMinDistance);
        t.Add("strafesoundmaxdistance", &Record::strafeSoundMaxDistance);
        t.Add("bouncesoundname", &Record::bounceSoundName);
        t.Add("headonsoundname", &Record::headOnSoundName);
        t.Add("numbouncesounds", &Record::numBounceSounds);
        t.Add("numheadonsounds", &Record::numHeadOnSounds);
        t.Add("bouncesoundminvolume", &Record::bounceSoundMinVolume);
        t.Add("bouncesoundmaxvolume", &Record::bounceSoundMaxVolume);
        t.Add("headonsoundminvolume", &Record::headOnSoundMinVolume);
        t.Add("headonsoundmaxvolume", &Record::headOnSoundMaxVolume);
        t.Add("water_maxspeedpercentage_hover_secondstil",
              &Record::waterMaxSpeedPercentageHoverSecondsTil);
        t.Add("hover_animzoffset", &Record::hoverAnimZOffset);
        t.Add("hover_animzoffsettime", &Record::hoverAnimZOffsetTime);
        t.Add("hover_oscillationheight_m", &Record::hoverOscillationHeight);
        // A rate, but read as an angle, so the field holds angle units and not degrees.
        t.Add("hover_oscillationfrequence_dps", Key::Angle{&Record::hoverOscillationFrequency});
        t.Add("heightforcollisionzone", &Record::heightForCollisionZone);
        t.Add("effectname_deploy", &Record::deployEffectName);
        t.Add("referencebonename_deploy", &Record::deployReferenceBoneName);
        t.Add("ball_carrier_effect_bone", &Record::ballCarrierEffectBone);
        t.Add("heavymountstring", &Record::heavyMountString);
        t.Add("triggeranimationoncreation", &Record::triggerAnimationOnCreation);
        t.Add("numdeathanims", &Record::numDeathAnims);
        t.Add("mincamdist", &Record::minCamDist);
        t.Add("maxcamdist", &Record::maxCamDist);
        t.Add("force_field_effect", &Record::forceFieldEffect);
        t.Add("force_field_damage_effect", &Record::forceFieldDamageEffect);
        t.Add("hit_highlight_material", &Record::hitHighlightMaterial);
        t.Add("force_field_damage_min_time", &Record::forceFieldDamageMinTime);
        t.Add("force_field_damage_max_time", &Record::forceFieldDamageMaxTime);
        t.Add("force_field_damage_min_hit_points", &Record::forceFieldDamageMinHitPoints);
        t.Add("force_field_damage_max_hit_points", &Record::forceFieldDamageMaxHitPoints);
        t.Add("avatarmowing_headonangle", Key::Angle{&Record::avatarMowingHeadOnAngle});
        t.Add("avatarmowing_speedreductionpct", &Record::avatarMowingSpeedReductionPct);
        t.Add("avatarmowing_avatarweight_kg", &Record::avatarMowingAvatarWeight);
        t.Add("avatarmowing_heavyweight_kg", &Record::avatarMowingHeavyWeight);
        t.Add("hover_brakingfactor_secondstofullreversethrottle", &Record::hoverBrakingFactor);
        t.Add("hover_coastingfactor_secondstofullreversethrottle", &Record::hoverCoastingFactor);
        t.Add("expansion_doohickeydefaultorient", Key::Angles3{&Record::doohickeyDefaultOrient});
        t.Add("expansion_doohickeyrotationspeed", Key::Angles3{&Record::doohickeyRotationSpeed});
        // The flag rows share the one field vehicleFlags and differ only in their mask, so two
        // rows with the same mask would overwrite each other's setting.
        t.AddFlag("ishovervehicle", &Record::vehicleFlags, Record::kIsHoverVehicle);
        t.AddFlag("cockpitview", &Record::vehicleFlags, Record::kCockpitView);
        t.AddFlag("istreaded", &Record::vehicleFlags, Record::kIsTreaded);
        t.AddFlag("canfly", &Record::vehicleFlags, Record::kCanFly);
        t.AddFlag("noanims", &Record::vehicleFlags, Record::kNoAnims);
        t.AddFlag("radarindicateslocationfordriver", &Record::vehicleFlags,
                  Record::kRadarIndicatesLocationForDriver);
        t.AddFlag("wantswater", &Record::vehicleFlags, Record::kWantsWater);
        t.AddFlag("water_floatsatmaxdragdepth", &Record::vehicleFlags,
                  Record::kWaterFloatsAtMaxDragDepth);
        t.AddFlag("allows_toggling_of_third_person", &Record::vehicleFlags,
                  Record::kAllowsTogglingOfThirdPerson);
        t.AddFlag("hover_requiresmultmeshseq", &Record::vehicleFlags,
                  Record::kHoverRequiresMultMeshSeq);
        t.AddFlag("expansion_hasrotatingdoohickey", &Record::vehicleFlags,
                  Record::kExpansionHasRotatingDoohickey);
        t.AddFlag("check_invalid_terrain", &Record::vehicleFlags, Record::kCheckInvalidTerrain);
        t.AddFlag("use_low_res_swap_package", &Record::vehicleFlags, Record::kUseLowResSwapPackage);
        t.AddFlag("can_use_weapons_when_undeployed", &Record::vehicleFlags,
                  Record::kCanUseWeaponsWhenUndeployed);
        t.AddFlag("supports_steer_with_mouse", &Record::vehicleFlags,
                  Record::kSupportsSteerWithMouse);
        t.AddFlag("check_weapons_under_water", &Record::vehicleFlags,
                  Record::kCheckWeaponsUnderWater);
        t.AddFlag("unisex_anims", &Record::vehicleFlags, Record::kUnisexAnims);
        t.AddFlag("use_raytrace_for_hacking", &Record::vehicleFlags,
                  Record::kUseRaytraceForHacking);
        // The attach sequence rows fill parallel lists. The getters use one index across the three
        // attach lists, and likewise across the four child lists, so the names in each key must be
        // given in the same order.
        t.Add("attach_sequence_mesh_name", &Record::attachSequenceMeshNames);
        t.Add("attach_sequence_my_bone_name", &Record::attachSequenceMyBoneNames);
        t.Add("attach_sequence_child_bone_name", &Record::attachSequenceChildBoneNames);
        t.Add("child_attach_sequence_mesh_name", &Record::childAttachSequenceMeshNames);
        t.Add("child_attach_sequence_parent_mesh_name",
              &Record::childAttachSequenceParentMeshNames);
        t.Add("child_attach_sequence_parent_bone_name",
              &Record::childAttachSequenceParentBoneNames);
        t.Add("child_attach_sequence_child_bone_name", &Record::childAttachSequenceChildBoneNames);
        t.Add("raytrace_substrings", &Record::raytraceSubstrings);
        t.Add("expansion_doohickeybonename", &Record::doohickeyBoneNames);
        return t;
    }();
    return table;
}

// One constant row serves all records, since list is a pointer to member that SetCloakKey applies
// to the record at hand.
struct CloakRow {
    const char* key;
    std::vector<float> Record::*list;
    float fallback;  // when the key gives no number
};
// The fallback fills the whole list. For example, `cloak_movement_penaltypct` with no readable
// number ends as 0.2, 0.2, 0.2.
const CloakRow kCloakRows[] = {
    {"cloak_transition_fadeinrate", &Record::cloakTransitionFadeInRate, 1.0f},
    {"cloak_transition_fadeoutrate", &Record::cloakTransitionFadeOutRate, 1.0f},
    {"cloak_movement_penaltypct", &Record::cloakMovementPenaltyPct, 0.2f},
    {"cloak_movement_speedformaxpenalty", &Record::cloakMovementSpeedForMaxPenalty, 8.0f},
    {"cloak_movement_recoverytime", &Record::cloakMovementRecoveryTime, 1.0f},
    {"cloak_movement_postpenaltyduration", &Record::cloakMovementPostPenaltyDuration, 0.25f},
    {"cloak_damage_penaltypct", &Record::cloakDamagePenaltyPct, 0.175f},
    {"cloak_damage_recoverytime", &Record::cloakDamageRecoveryTime, 1.0f},
    {"cloak_damage_postpenaltyduration", &Record::cloakDamagePostPenaltyDuration, 0.25f},
    {"cloak_useobject_penaltypct", &Record::cloakUseObjectPenaltyPct, 0.175f},
    {"cloak_useobject_recoverytime", &Record::cloakUseObjectRecoveryTime, 1.0f},
    {"cloak_useobject_postpenaltyduration", &Record::cloakUseObjectPostPenaltyDuration, 0.25f},
    {"cloak_alphafade_minrange", &Record::cloakAlphaFadeMinRange, 900.0f},
    {"cloak_alphafade_maxrange", &Record::cloakAlphaFadeMaxRange, 1000.0f},
    {"cloak_alphafade_zoom", &Record::cloakAlphaFadeZoom, 1.0f},
};

// The leading decimal number of the text; 0 when there is none.
float LeadingNumber(const char* text) {
    if (text == nullptr) {
        return 0.0f;
    }
    // Parsing stops at the first character that does not fit, so "2.5s" gives 2.5 and a word gives
    // 0.
    const float value = std::strtof(text, nullptr);
    // strtof also accepts "inf" and "nan", and a number too large for a float, such as 1e99, comes
    // back as infinity. All of these become 0, so that none gets into the throttle and critical
    // health lists.
    return std::isfinite(value) ? value : 0.0f;
}

// Entry n - 1 of the list, grown with zeros to n entries.
float& Entry(std::vector<float>& list, uint32_t n) {
    // Numbers may come in any order. With one entry and n = 4, entries 2 to 4 are added as zeros
    // and a later key can still fill 2 and 3.
    if (list.size() < n) {
        list.resize(n, 0.0f);
    }
    // n must be at least 1, as 0 would wrap around to a huge index; the callers have rejected 0 by
    // then. The reference holds only until the list grows again.
    return list[n - 1];
}

// Grows the list to n entries with entry n - 1 set to value; a list already
// that long stays as it is.
void GrowWith(std::vector<float>& list, uint32_t n, float value) {
    // Only the last new entry gets the value; those skipped over are 0. A list holding 0.3, with n
    // = 3 and value 0.5, becomes 0.3, 0, 0.5. Leaving a long enough list alone protects an entry
    // that an earlier key has set.
    if (list.size() < n) {
        list.resize(n, 0.0f);
        list[n - 1] = value;
    }
}

// Exactly three entries: extra ones dropped, missing ones copies of the last.
template <class List>
void ToThree(List& list) {
    // Extra entries go from the end, so the first ones given are those that count.
    if (list.size() > Record::kCloakEntries) {
        list.resize(Record::kCloakEntries);
    }
    // The list must not be empty here, because back() has no meaning on an empty vector.
    // SetCloakKey puts in a default before it calls. Two values 0.2 and 0.4 end as 0.2, 0.4, 0.4.
    while (list.size() < Record::kCloakEntries) {
        list.push_back(list.back());
    }
}

// The index counts from 0. One that is negative or past the end gives the empty name, so callers
// may ask without checking first.
template <class List>
StringRef EntryOf(const List& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                                  : StringRef::EmptyName();
}

// An index outside the list gives 0, not the fallback of the key's row in kCloakRows.
float CloakEntry(const std::vector<float>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                                  : 0.0f;
}

// Searches by the number the record carries and not by its place in the list, because numbers may
// have gaps and come in any order. If the only key read is for wheel 5, that record sits at index
// 0 and is found with 5. The list keeps ownership of what is returned; null means no record has
// the number.
template <class Sub>
Sub* FindNumbered(const std::vector<std::unique_ptr<Sub>>& list, int32_t number) {
    for (const auto& record : list) {
        if (record->number == number) {
            return record.get();
        }
    }
    return nullptr;
}

// The name is interned at each call and looked up in the record's sound entries. What a name
// without an entry yields is up to GetSoundEntry.
const SoundEntry& Named(const Record& record, const char* name) {
    return record.GetSoundEntry(InternName(name));
}
}  // namespace FILE_LOCAL
}  // namespace

// The heavy mount string holds "hev" until a `heavymountstring` key replaces it.
ClientVehicleProperties::ClientVehicleProperties() : heavyMountString(InternName("hev")) {}

// Popping from the back fixes the order of destruction, which the standard leaves open for a
// vector's own destructor. The three lists are empty by the time the members themselves are
// destroyed.
ClientVehicleProperties::~ClientVehicleProperties() {
    // Sub-records go in the reverse of their making.
    while (!physicsDeploys.empty()) {
        physicsDeploys.pop_back();
    }
    while (!deploys.empty()) {
        deploys.pop_back();
    }
    while (!wheels.empty()) {
        wheels.pop_back();
    }
}

// Logs the first rejected key of each record and stays silent for later ones, so a record with
// many bad keys does not flood the log. The caller still reports the key as handled.
void ClientVehicleProperties::RejectNumber(const char* key) {
    // Server overrides could otherwise grow the lists without bound.
    if (!mRejectedNumberLogged) {
        mRejectedNumberLogged = true;
        klog::Error("ClientVehicleProperties", "SetProperty",
                    "%s: key '%s' is not numbered 1 to %d; ignored", GetName().c_str(), key,
                    Properties::kMaxIndexedEntries - 1);
    }
}

namespace {
namespace FILE_LOCAL {
// "<prefix>N<separator><subkey>": the sub-record numbered N (made and
// appended when there is none) gets the sub-key.  Nothing after the number
// or the separator: ignored.  False for a rejected number.
template <class Sub>
bool SetSubRecordKey(std::vector<std::unique_ptr<Sub>>& list, const char* afterPrefix,
                     const char* text) {
    uint32_t n = 0;
    const char* rest = nullptr;
    // Returns before anything is made, so a rejected key leaves the list untouched. A number that
    // reads as 0 passes here, unlike in the plain numbered lists, and belongs to a sub-record
    // numbered 0.
    if (!NumberedKey::ReadOrZero(afterPrefix, n, rest)) {
        return false;
    }
    // The order of the two tests matters: rest[1] may be read only when rest[0] is not the end of
    // the text. Leaving here also avoids making a record for a key that sets nothing.
    if (rest[0] == '\0' || rest[1] == '\0') {
        return true;
    }
    const auto number = static_cast<int32_t>(n);
    // All keys with the same number must reach the same record. Looking before appending also
    // keeps each number unique in the list.
    Sub* record = FindNumbered(list, number);
    if (record == nullptr) {
        // The list holds pointers, so growing it does not move the records made earlier, and
        // pointers to them stay good.
        list.push_back(std::make_unique<Sub>());
        record = list.back().get();
        record->number = number;
    }
    (void)record->SetProperty(InternName(rest + 1), text);
    return true;
}
}  // namespace FILE_LOCAL
}  // namespace

// Claims keys by prefix. True means the key belongs to one of these families, even if its number
// was rejected, so that a bad key does not go on to the table or the base classes. With prefix
// "wheel", the key "wheel2_x" splits into the number 2 and the sub-key "x"; whatever single
// character follows the number is skipped as the separator.
bool ClientVehicleProperties::SetNumberedKey(StringRef key, const char* text) {
    const char* keyText = key.c_str();
    // Points into the key's own text without copying. It is valid only once HasPrefix has
    // confirmed the prefix, since it skips that many characters unchecked.
    const auto after = [keyText](const char* prefix) { return keyText + std::strlen(prefix); };
    // Reads the number of a plain list key and rejects 0, because Entry and GrowWith subtract 1
    // from it. Anything that follows the number is ignored.
    const auto number = [&](const char* prefix, uint32_t& n) {
        const char* rest = nullptr;
        if (!NumberedKey::ReadOrZero(after(prefix), n, rest) || n == 0) {
            RejectNumber(keyText);
            return false;
        }
        return true;
    };
    uint32_t n = 0;
    if (NumberedKey::HasPrefix(keyText, "wheel")) {
        if (!FILE_LOCAL::SetSubRecordKey(wheels, after("wheel"), text)) {
            RejectNumber(keyText);
        }
        return true;
    }
    if (NumberedKey::HasPrefix(keyText, "secondstothrottle")) {
        if (number("secondstothrottle", n)) {
            // Throttle times and values are paired by position, so each key also grows the other
            // list, and lists that start equally long stay so. From empty lists,
            // `secondstothrottle2` with "1.5" gives times 0, 1.5 and values 0, 0.5.
            FILE_LOCAL::GrowWith(throttleValues, n, 0.5f);
            FILE_LOCAL::Entry(throttleTimes, n) = FILE_LOCAL::LeadingNumber(text);
        }
        return true;
    }
    if (NumberedKey::HasPrefix(keyText, "throttlevalue")) {
        if (number("throttlevalue", n)) {
            // The mirror case: a value that comes before its time gets a time of 1.0, which a
            // later `secondstothrottle` key with that number overwrites.
            FILE_LOCAL::GrowWith(throttleTimes, n, 1.0f);
            FILE_LOCAL::Entry(throttleValues, n) = FILE_LOCAL::LeadingNumber(text);
        }
        return true;
    }
    if (NumberedKey::HasPrefix(keyText, "criticalhealthvalue_randomperiod")) {
        if (number("criticalhealthvalue_randomperiod", n)) {
            // Periods and variances do not grow each other, so either list may be the shorter one
            // and readers must check the length of both.
            FILE_LOCAL::Entry(criticalHealthRandomPeriods, n) = FILE_LOCAL::LeadingNumber(text);
        }
        return true;
    }
    if (NumberedKey::HasPrefix(keyText, "criticalhealthvalue_randomvariance")) {
        if (number("criticalhealthvalue_randomvariance", n)) {
            FILE_LOCAL::Entry(criticalHealthRandomVariances, n) = FILE_LOCAL::LeadingNumber(text);
        }
        return true;
    }
    static const StringRef interference = InternName("deployable_interference_range");
    // The interference range key starts with "deploy" but is no sub-record key. Without this
    // exception it would be claimed here and never reach the base classes. A new plain key that
    // starts with one of the prefixes in this method needs the same treatment.
    if (NumberedKey::HasPrefix(keyText, "deploy") && key != interference) {
        if (!FILE_LOCAL::SetSubRecordKey(deploys, after("deploy"), text)) {
            RejectNumber(keyText);
        }
        return true;
    }
    if (NumberedKey::HasPrefix(keyText, "physicsdeploy")) {
        if (!FILE_LOCAL::SetSubRecordKey(physicsDeploys, after("physicsdeploy"), text)) {
            RejectNumber(keyText);
        }
        return true;
    }
    return false;
}

// Each cloak key replaces its list as a whole, so a repeated key overrides the earlier one and
// does not add to it. A known key counts as handled even when its text cannot be read, since the
// fallback then takes its place.
bool ClientVehicleProperties::SetCloakKey(StringRef key, const char* text) {
    static const StringRef additive = InternName("cloak_penalitesareadditive");
    if (key == additive) {
        cloakPenaltiesAreAdditive.clear();
        (void)Properties::ParseBooleanVector(text, cloakPenaltiesAreAdditive);
        // Tested on the list and not on the parse result, so values read before a failure are
        // kept.
        if (cloakPenaltiesAreAdditive.empty()) {
            cloakPenaltiesAreAdditive.assign(kCloakEntries, true);
        }
        FILE_LOCAL::ToThree(cloakPenaltiesAreAdditive);
        return true;
    }
    for (const FILE_LOCAL::CloakRow& row : FILE_LOCAL::kCloakRows) {
        if (key == InternName(row.key)) {
            std::vector<float>& list = this->*row.list;
            // Cleared before the parse so that old entries neither mix with the new ones nor hide
            // the need for the fallback.
            list.clear();
            (void)Properties::ParseFloatVector(text, list);
            if (list.empty()) {
                list.push_back(row.fallback);
            }
            FILE_LOCAL::ToThree(list);
            return true;
        }
    }
    return false;
}

// Returns the answer of whichever reader claims the key. A value that fails to parse in the table
// or in a derived key gives false at once and is not offered to the base classes.
bool ClientVehicleProperties::SetProperty(StringRef key, const char* text) {
    // Must come first: the numbered families are known only by prefix and have no rows in the
    // table.
    if (SetNumberedKey(key, text)) {
        return true;
    }
    static const StringRef maxWheel = InternName("secondstomaxwheel");
    static const StringRef avatarZone = InternName("avatar_mount_zone_highlight_distance");
    static const StringRef cargoZone = InternName("cargo_mount_zone_highlight_distance");
    if (key == maxWheel) {
        if (!Properties::ParseFloat(text, secondsToMaxWheel)) {
            return false;
        }
        // The inverse is kept in step with each value read: 0.5 seconds gives 2. Anything below
        // 0.001, zero and negative values included, gives 10000, which avoids a division by zero.
        // After a failed parse the inverse stays as it was.
        inverseSecondsToMaxWheel = secondsToMaxWheel < 0.001f ? 10000.0f : 1.0f / secondsToMaxWheel;
        return true;
    }
    if (key == avatarZone || key == cargoZone) {
        // Both zone keys share this branch, with the reference picking the field. The squared copy
        // is renewed in the same step so the two agree: a distance of 5 stores 25. Code that sets
        // a distance elsewhere must renew the square too.
        float& distance =
            key == avatarZone ? avatarMountZoneHighlightDistance : cargoMountZoneHighlightDistance;
        if (!Properties::ParseFloat(text, distance)) {
            return false;
        }
        (key == avatarZone ? avatarMountZoneHighlightDistanceSquared
                           : cargoMountZoneHighlightDistanceSquared) = distance * distance;
        return true;
    }
    if (const FILE_LOCAL::Key* row = FILE_LOCAL::Keys().Find(key)) {
        return row->Read(*this, text);
    }
    if (SetCloakKey(key, text)) {
        return true;
    }
    (void)ClientGameObjectProperties::SetProperty(key, text);
    // Both base classes are offered a key that gets this far, the client game object part first.
    // Its answer is dropped, and the result is that of VehicleProperties alone.
    return VehicleProperties::SetProperty(key, text);
}

// Goes by the mesh names alone. The bone lists may be shorter, and their getters then give an
// empty name for an index that passes here.
bool ClientVehicleProperties::HasAttachSequence(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < attachSequenceMeshNames.size();
}

// The same test for the child lists, again by mesh name only.
bool ClientVehicleProperties::HasChildAttachSequence(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < childAttachSequenceMeshNames.size();
}

StringRef ClientVehicleProperties::GetAttachSequenceMeshName(int32_t index) const {
    return FILE_LOCAL::EntryOf(attachSequenceMeshNames, index);
}
StringRef ClientVehicleProperties::GetAttachSequenceMyBoneName(int32_t index) const {
    return FILE_LOCAL::EntryOf(attachSequenceMyBoneNames, index);
}
StringRef ClientVehicleProperties::GetAttachSequenceChildBoneName(int32_t index) const {
    return FILE_LOCAL::EntryOf(attachSequenceChildBoneNames, index);
}
StringRef ClientVehicleProperties::GetChildAttachSequenceMeshName(int32_t index) const {
    return FILE_LOCAL::EntryOf(childAttachSequenceMeshNames, index);
}
StringRef ClientVehicleProperties::GetChildAttachSequenceParentMeshName(int32_t index) const {
    return FILE_LOCAL::EntryOf(childAttachSequenceParentMeshNames, index);
}
StringRef ClientVehicleProperties::GetChildAttachSequenceParentBoneName(int32_t index) const {
    return FILE_LOCAL::EntryOf(childAttachSequenceParentBoneNames, index);
}
StringRef ClientVehicleProperties::GetChildAttachSequenceChildBoneName(int32_t index) const {
    return FILE_LOCAL::EntryOf(childAttachSequenceChildBoneNames, index);
}

// This getter and the sound getters after it differ only in the name they ask for, which must
// match the name of the sound entry in the record.
const SoundEntry& ClientVehicleProperties::GetDeploySound() const {
    return FILE_LOCAL::Named(*this, "deploy");
}
const SoundEntry& ClientVehicleProperties::GetUndeploySound() const {
    return FILE_LOCAL::Named(*this, "undeploy");
}
const SoundEntry& ClientVehicleProperties::GetSpecialModeSound() const {
    return FILE_LOCAL::Named(*this, "special_mode");
}
const SoundEntry& ClientVehicleProperties::GetHarvestBeginSound() const {
    return FILE_LOCAL::Named(*this, "harvest_begin");
}
const SoundEntry& ClientVehicleProperties::GetHarvestEndSound() const {
    return FILE_LOCAL::Named(*this, "harvest_end");
}
const SoundEntry& ClientVehicleProperties::GetUnloadBeginSound() const {
    return FILE_LOCAL::Named(*this, "unload_begin");
}
const SoundEntry& ClientVehicleProperties::GetUnloadSound() const {
    return FILE_LOCAL::Named(*this, "unload");
}
const SoundEntry& ClientVehicleProperties::GetUnloadEndSound() const {
    return FILE_LOCAL::Named(*this, "unload_end");
}
const SoundEntry& ClientVehicleProperties::GetCargoEjectSound() const {
    return FILE_LOCAL::Named(*this, "cargo_eject");
}

// Once its key has been read, a cloak list holds exactly three entries, so 0 to 2 are the useful
// indexes.
float ClientVehicleProperties::GetCloakAlphaFadeMinRange(int32_t index) const {
    return FILE_LOCAL::CloakEntry(cloakAlphaFadeMinRange, index);
}
float ClientVehicleProperties::GetCloakAlphaFadeMaxRange(int32_t index) const {
    return FILE_LOCAL::CloakEntry(cloakAlphaFadeMaxRange, index);
}
float ClientVehicleProperties::GetCloakAlphaFadeZoom(int32_t index) const {
    return FILE_LOCAL::CloakEntry(cloakAlphaFadeZoom, index);
}

// The number is the one written in the key, not a position in the list. Though the method is
// const, the pointer allows changes to the sub-record; the vehicle record still owns it, so it
// must not be deleted or kept beyond the record's life. The two finders below work alike.
ClientWheelProperties* ClientVehicleProperties::FindWheel(int32_t number) const {
    return FILE_LOCAL::FindNumbered(wheels, number);
}
ClientDeployProperties* ClientVehicleProperties::FindDeploy(int32_t number) const {
    return FILE_LOCAL::FindNumbered(deploys, number);
}
ClientPhysicsDeployProperties* ClientVehicleProperties::FindPhysicsDeploy(int32_t number) const {
    return FILE_LOCAL::FindNumbered(physicsDeploys, number);
}
