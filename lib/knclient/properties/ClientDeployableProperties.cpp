/*
 * Joins the client and shared settings of three deployed objects: sensor shields, radiation clouds
 * and motion sensors. Each SetProperty offers a key it does not handle itself to both bases, one
 * after the other, and returns the second one's result. Sensor shields add no keys of their own.
 */
#include "knclient/properties/ClientDeployableProperties.h"

#include "knobjects/shared/properties/RecordKeyTable.h"

ClientSensorShieldProperties::ClientSensorShieldProperties() = default;
ClientSensorShieldProperties::~ClientSensorShieldProperties() = default;

bool ClientSensorShieldProperties::SetProperty(StringRef key, const char* text) {
    (void)ClientGameObjectProperties::SetProperty(key, text);
    return SensorShieldProperties::SetProperty(key, text);
}

ClientRadiationCloudProperties::ClientRadiationCloudProperties() = default;
ClientRadiationCloudProperties::~ClientRadiationCloudProperties() = default;

bool ClientRadiationCloudProperties::SetProperty(StringRef key, const char* text) {
    // Interned once, on the first call, so later calls compare the key with a ready name.
    static const StringRef effectKey = InternName("cloud_effect");
    if (key == effectKey) {
        return Properties::ParseStringRef(text, cloudEffect);
    }
    (void)RadiationCloudProperties::SetProperty(key, text);
    // Here the client base comes last and decides the result, unlike in the other two records,
    // where the shared one does.
    return ClientGameObjectProperties::SetProperty(key, text);
}

ClientMotionSensorProperties::ClientMotionSensorProperties() = default;
ClientMotionSensorProperties::~ClientMotionSensorProperties() = default;

bool ClientMotionSensorProperties::SetProperty(StringRef key, const char* text) {
    using Record = ClientMotionSensorProperties;
    static const RecordKeyTable<Record> keys = [] {
        RecordKeyTable<Record> t;
        t.AddFlag("screamer_friendly_active", &Record::screamerFlags,
                  Record::kScreamerFriendlyActive);
        t.AddFlag("screamer_enemy_active", &Record::screamerFlags, Record::kScreamerEnemyActive);
        t.Add("screamer_loop", &Record::screamerLoop);
        t.Add("screamer_range", &Record::screamerRange);
        t.Add("screamer_volume", &Record::screamerVolume);
        t.Add("screamer_friendly_sound", &Record::screamerFriendlySound);
        t.Add("screamer_enemy_sound", &Record::screamerEnemySound);
        return t;
    }();
    // A screamer key ends here with its row's result, so neither base sees it.
    if (const auto* row = keys.Find(key)) {
        return row->Read(*this, text);
    }
    (void)ClientGameObjectProperties::SetProperty(key, text);
    return MotionSensorProperties::SetProperty(key, text);
}
