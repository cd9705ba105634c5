/*
 * Fills the client records of facility parts from key and text pairs, and looks up the named
 * sounds of teleport pads and force domes. Where a class has keys of its own, SetProperty tries
 * them first and returns on a hit; other keys go to the base readers, called by qualified name so
 * that the override is not entered again. Where two bases are asked, both see the key but only the
 * last one's result is returned, so the order of the calls decides what the caller is told.
 */
#include "knclient/properties/ClientFacilityProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
// The entry of a named sound of the record's table.
const SoundEntry& Named(const ClientGameObjectProperties& record, const char* name) {
    // The name is interned and looked up anew on each call, so the accessors below hold no sound
    // state of their own.
    return record.GetSoundEntry(InternName(name));
}
}  // namespace FILE_LOCAL
}  // namespace

ClientTeleportPadProperties::ClientTeleportPadProperties() = default;
ClientTeleportPadProperties::~ClientTeleportPadProperties() = default;

bool ClientTeleportPadProperties::SetProperty(StringRef key, const char* text) {
    // Interned on the first call and kept, so later calls only compare. With a single key there is
    // no need for a table.
    static const StringRef effectKey = InternName("effect_teleport");
    if (key == effectKey) {
        // A match ends here even when the text cannot be read, so neither base is offered
        // effect_teleport.
        return Properties::ParseStringRef(text, teleportEffect);
    }
    (void)ClientGameObjectProperties::SetProperty(key, text);
    return GameObjectProperties::SetProperty(key, text);
}

const SoundEntry& ClientTeleportPadProperties::GetTeleportAwaySound() const {
    return FILE_LOCAL::Named(*this, "teleport_away");
}
const SoundEntry& ClientTeleportPadProperties::GetTeleportInSound() const {
    return FILE_LOCAL::Named(*this, "teleport_in");
}
const SoundEntry& ClientTeleportPadProperties::GetActivateSound() const {
    return FILE_LOCAL::Named(*this, "activate");
}

ClientSpawnTubeProperties::ClientSpawnTubeProperties() = default;
ClientSpawnTubeProperties::~ClientSpawnTubeProperties() = default;

bool ClientSpawnTubeProperties::SetProperty(StringRef key, const char* text) {
    using Record = ClientSpawnTubeProperties;
    // Built on the first call, then shared by all records of the class. That works because a row
    // holds a member pointer and not an address, and Read is handed the record to write to.
    static const RecordKeyTable<Record> keys = [] {
        RecordKeyTable<Record> t;
        t.Add("motionsensor_checkdeploy", &Record::motionSensorCheckDeploy);
        // Keys that a type leaves out keep the header's defaults: heights from 0 to 3.8 and a
        // radius of 1.2.
        t.Add("motionsensor_nodeploy_minheight", &Record::motionSensorNoDeployMinHeight);
        t.Add("motionsensor_nodeploy_maxheight", &Record::motionSensorNoDeployMaxHeight);
        t.Add("motionsensor_nodeploy_radius", &Record::motionSensorNoDeployRadius);
        // The field is an int32_t in angle units, and the Angle wrapper marks it as such; the bare
        // member pointer used by the rows above would lose that mark.
        t.Add("motionsensor_spawntubeangle_hack",
              RecordKeyTable<Record>::Angle{&Record::motionSensorSpawnTubeAngleHack});
        return t;
    }();
    if (const auto* row = keys.Find(key)) {
        return row->Read(*this, text);
    }
    // The tube keeps the shared object reader first.
    (void)GameObjectProperties::SetProperty(key, text);
    return ClientGameObjectProperties::SetProperty(key, text);
}

// These defaults are the pieces of the effect names: prefix, kind and suffix give, for example,
// force_dome_amp_activate. The underscores belong to the prefix and the suffixes, so a replacement
// has to bring its own.
ClientForceDomeProperties::ClientForceDomeProperties()
    : ampName(InternName("amp")),
      commName(InternName("comm")),
      cryoName(InternName("cryo")),
      techName(InternName("tech")),
      dspName(InternName("dsp")),
      effectPrefix(InternName("force_dome_")),
      activateSuffix(InternName("_activate")),
      activeSuffix(InternName("_active")),
      deactivateSuffix(InternName("_deactivate")) {}
ClientForceDomeProperties::~ClientForceDomeProperties() = default;

bool ClientForceDomeProperties::SetProperty(StringRef key, const char* text) {
    using Record = ClientForceDomeProperties;
    static const RecordKeyTable<Record> keys = [] {
        RecordKeyTable<Record> t;
        t.Add("sound_z_offset", &Record::soundZOffset);
        t.Add("amp_generator_offset", &Record::ampGeneratorOffset);
        t.Add("comm_generator_offset", &Record::commGeneratorOffset);
        t.Add("cryo_generator_offset", &Record::cryoGeneratorOffset);
        t.Add("tech_generator_offset", &Record::techGeneratorOffset);
        t.Add("dsp_generator_offset", &Record::dspGeneratorOffset);
        // Each piece can be replaced alone: amp_name given as amp2 turns force_dome_amp_active
        // into force_dome_amp2_active and leaves the other four kinds as they were.
        t.Add("amp_name", &Record::ampName);
        t.Add("comm_name", &Record::commName);
        t.Add("cryo_name", &Record::cryoName);
        t.Add("tech_name", &Record::techName);
        t.Add("dsp_name", &Record::dspName);
        t.Add("effect_prefix", &Record::effectPrefix);
        t.Add("activate_suffix", &Record::activateSuffix);
        t.Add("active_suffix", &Record::activeSuffix);
        t.Add("deactivate_suffix", &Record::deactivateSuffix);
        return t;
    }();
    if (const auto* row = keys.Find(key)) {
        return row->Read(*this, text);
    }
    (void)ClientGameObjectProperties::SetProperty(key, text);
    return GameObjectProperties::SetProperty(key, text);
}

const SoundEntry& ClientForceDomeProperties::GetExtendSound() const {
    return FILE_LOCAL::Named(*this, "extend");
}
const SoundEntry& ClientForceDomeProperties::GetRetractSound() const {
    return FILE_LOCAL::Named(*this, "retract");
}
// This is a name in the sound table and has no tie to activateSuffix, which only goes into effect
// names; setting activate_suffix does not change the sound found here.
const SoundEntry& ClientForceDomeProperties::GetActivateSound() const {
    return FILE_LOCAL::Named(*this, "activate");
}
const SoundEntry& ClientForceDomeProperties::GetDeactivateSound() const {
    return FILE_LOCAL::Named(*this, "deactivate");
}
const SoundEntry& ClientForceDomeProperties::GetAmbientHumSound() const {
    return FILE_LOCAL::Named(*this, "ambient_hum");
}

// A door holds its two sounds as fields, where pads and domes look theirs up by name. A type
// without open_sound or close_sound therefore keeps the files set here.
ClientDoorProperties::ClientDoorProperties()
    : openSound{InternName("facility_door_interior_open.wav"), 0.8f, 30.0f},
      closeSound{InternName("facility_door_interior_close.wav"), 0.8f, 30.0f} {}
ClientDoorProperties::~ClientDoorProperties() = default;

bool ClientDoorProperties::SetProperty(StringRef key, const char* text) {
    using Record = ClientDoorProperties;
    static const RecordKeyTable<Record> keys = [] {
        RecordKeyTable<Record> t;
        t.Add("open_sound", &Record::openSound);
        t.Add("close_sound", &Record::closeSound);
        t.Add("use_effects", &Record::useEffects);
        return t;
    }();
    if (const auto* row = keys.Find(key)) {
        return row->Read(*this, text);
    }
    // The client base's result is the answer here, while the billboard below drops it and returns
    // that of GameObjectProperties.
    return ClientGameObjectProperties::SetProperty(key, text);
}

ClientBillboardProperties::ClientBillboardProperties() = default;
ClientBillboardProperties::~ClientBillboardProperties() = default;

bool ClientBillboardProperties::SetProperty(StringRef key, const char* text) {
    using Record = ClientBillboardProperties;
    static const RecordKeyTable<Record> keys = [] {
        RecordKeyTable<Record> t;
        // One row covers a whole float[3] field, so the numbers of an offset come from a single
        // text and not from a key per axis.
        t.Add("offset_center", &Record::offsetCenter);
        t.Add("offset_top_left", &Record::offsetTopLeft);
        t.Add("offset_bottom_right", &Record::offsetBottomRight);
        t.Add("video_trigger_distance", &Record::videoTriggerDistance);
        t.Add("video_trigger_z_delta_limit", &Record::videoTriggerZDeltaLimit);
        t.Add("video_sound_range", &Record::videoSoundRange);
        t.Add("video_sound_max_volume", &Record::videoSoundMaxVolume);
        return t;
    }();
    if (const auto* row = keys.Find(key)) {
        return row->Read(*this, text);
    }
    (void)ClientGameObjectProperties::SetProperty(key, text);
    return GameObjectProperties::SetProperty(key, text);
}

ClientSpawnPointProperties::ClientSpawnPointProperties() = default;
ClientSpawnPointProperties::~ClientSpawnPointProperties() = default;

bool ClientSpawnPointProperties::SetProperty(StringRef key, const char* text) {
    (void)SpawnPointProperties::SetProperty(key, text);
    // Both readers run for each key. Should both store it in the same field, the client base comes
    // second and its value stays.
    return ClientGameObjectProperties::SetProperty(key, text);
}

ClientZureReceptacleProperties::ClientZureReceptacleProperties() = default;
ClientZureReceptacleProperties::~ClientZureReceptacleProperties() = default;

bool ClientZureReceptacleProperties::SetProperty(StringRef key, const char* text) {
    (void)ZureReceptacleProperties::SetProperty(key, text);
    return ClientGameObjectProperties::SetProperty(key, text);
}

ClientWarpgateProperties::ClientWarpgateProperties() = default;
ClientWarpgateProperties::~ClientWarpgateProperties() = default;

bool ClientWarpgateProperties::SetProperty(StringRef key, const char* text) {
    (void)WarpgateProperties::SetProperty(key, text);
    // The caller gets the client base's answer, even for a key that only the shared warp gate
    // record knows.
    return ClientGameObjectProperties::SetProperty(key, text);
}
