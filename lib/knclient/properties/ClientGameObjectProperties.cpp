/*
 * Fills a client record from text key and value pairs and answers lookups of named sounds.
 * SetProperty tries the sound prefix, then the key table, then the shared record, and the first
 * one that claims a key decides the result. The table holds pointers to members rather than to one
 * object, so a single copy serves all records. Sounds land in a map keyed by name, and a name that
 * was not set is answered with the default entry.
 */
#include "knclient/properties/ClientGameObjectProperties.h"

#include "core/FileLocal.h"
#include "knclient/properties/ClientSoundEntry.h"
#include "knobjects/shared/items/NumberedKey.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using Record = ClientGameObjectProperties;
using Table = RecordKeyTable<Record>;
using Key = Table::Key;

constexpr const char* kSoundKeyPrefix = "soundkey_";
// Must equal the length of kSoundKeyPrefix without its ending zero, since SetProperty skips this
// many characters to reach the sound's name.
constexpr size_t kSoundKeyPrefixLength = 9;

// Built on the first call and kept for the process. A new key needs a row here as well as a field,
// or SetProperty passes it on to the shared record.
const Table& Keys() {
    static const Table table = [] {
        Table t;
        t.Add("meshsequence", Key::NamesWithSource{&Record::meshSequences, Record::kSourceName});
        // The flag constants are bit numbers, not masks: kNeedsPower is 8, which TestClientFlag
        // reads as 1u << 8. The default sets bits 0 and 4, so this flag and the indoor test start
        // on and need a key to turn them off.
        t.AddFlag("getsspherepack", &Record::clientFlags, Record::kGetsSpherePack);
        t.AddFlag("multmeshsequences_singleeffects", &Record::clientFlags,
                  Record::kMultMeshSequencesSingleEffects);
        t.AddFlag("ambient_sound_indoor_test", &Record::clientFlags,
                  Record::kAmbientSoundIndoorTest);
        t.AddFlag("usealternateattachbonenameifavailable", &Record::clientFlags,
                  Record::kUseAlternateAttachBoneNameIfAvailable);
        t.AddFlag("usesphysics", &Record::clientFlags, Record::kUsesPhysics);
        t.AddFlag("namevisiblebynamedisplaymanager", &Record::clientFlags,
                  Record::kNameVisibleByNameDisplayManager);
        t.AddFlag("isadeployableobject", &Record::clientFlags, Record::kIsADeployableObject);
        t.AddFlag("render_in_debug_only", &Record::clientFlags, Record::kRenderInDebugOnly);
        t.AddFlag("needs_power", &Record::clientFlags, Record::kNeedsPower);
        t.AddFlag("uses_full_skeleton", &Record::clientFlags, Record::kUsesFullSkeleton);
        t.Add("destroyedmeshsequence", &Record::destroyedMeshSequence);
        t.Add("physics", &Record::physicsModel);
        t.Add("destroyedphysics", &Record::destroyedPhysicsModel);
        t.Add("animationpackage", &Record::animationPackage);
        t.Add("animattachbonename", &Record::attachBone);
        t.Add("displayname", &Record::displayName);
        t.Add("cloak_max_perc", &Record::cloakMaxPercent);
        t.Add("cloak_effect", &Record::cloakEffect);
        t.Add("impact_effect", &Record::impactEffect);
        t.Add("ambient_sound_minrange", &Record::ambientSoundMinRange);
        t.Add("ambient_sound_maxrange", &Record::ambientSoundMaxRange);
        t.Add("ambient_sound_volume", &Record::ambientSoundVolume);
        t.Add("ambient_sound", &Record::ambientSound);
        t.Add("secondary_physics_aggregate_names",
              Key::NamesWithSource{&Record::secondaryPhysicsAggregateNames, Record::kSourceName});
        t.Add("altanimattachbonename", &Record::alternativeAttachBone);
        t.Add("targetpos_bone", &Record::targetPositionBone);
        t.Add("targetpos_offset", &Record::targetPositionOffset);
        t.Add("parent_bone_attachment", &Record::parentAttachmentBone);
        t.Add("child_bone_attachment", &Record::childAttachmentBone);
        t.Add("jolt_damage_trigger_value", &Record::joltDamageTriggerValue);
        t.Add("jolt_damage_turbulence", &Record::joltTurbulence);
        t.Add("jolt_damage_turbulence_duration", &Record::joltTurbulenceDuration);
        t.Add("jolt_damage_frequency", &Record::joltFrequency);
        // Older spellings of two ambient keys; the one applied later wins.
        t.Add("ambient_noise", &Record::ambientSound);
        // Sets the outer range alone; the inner range stays at 2.0 unless ambient_sound_minrange
        // is given too.
        t.Add("ambient_noise_rad", &Record::ambientSoundMaxRange);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

// These two names have no initialiser in the class, so they must be set here.
ClientGameObjectProperties::ClientGameObjectProperties()
    : cloakEffect(InternName("cool_stealth")), impactEffect(InternName("cool_stealth")) {}

ClientGameObjectProperties::~ClientGameObjectProperties() = default;

// Serves both as the answer for unknown names and as the starting value of new entries in
// SetProperty. Being static, it can be returned by reference.
const SoundEntry& ClientGameObjectProperties::DefaultSoundEntry() {
    static const SoundEntry entry = MakeSoundEntry(0.5f, 30.0f);
    return entry;
}

bool ClientGameObjectProperties::SetProperty(StringRef key, const char* text) {
    if (NumberedKey::HasPrefix(key.c_str(), FILE_LOCAL::kSoundKeyPrefix)) {
        // "soundkey_deployed" is stored under "deployed", the name GetDeployedSoundEntry looks up.
        const StringRef name = InternName(key.c_str() + FILE_LOCAL::kSoundKeyPrefixLength);
        // An existing entry is kept, so a repeated key is parsed over the earlier values and not
        // over the defaults. The entry is added before parsing and stays in the map even when
        // parsing fails.
        auto it = sounds.try_emplace(name, DefaultSoundEntry()).first;
        return Properties::ParseSoundEntry(text, it->second);
    }
    // A key with a row ends here: when its value cannot be read, the failure is returned and the
    // shared record is not asked.
    if (const FILE_LOCAL::Key* row = FILE_LOCAL::Keys().Find(key)) {
        return row->Read(*this, text);
    }
    return GameObjectProperties::SetProperty(key, text);
}

// Uses find so that asking for a missing name adds nothing to the map. The reference points into
// the record, so it must not outlive it, and a later key for the same sound changes what it shows.
const SoundEntry& ClientGameObjectProperties::GetSoundEntry(StringRef name) const {
    auto it = sounds.find(name);
    return it != sounds.end() ? it->second : DefaultSoundEntry();
}

const SoundEntry& ClientGameObjectProperties::GetDeployedSoundEntry() const {
    static const StringRef deployed = InternName("deployed");
    return GetSoundEntry(deployed);
}
