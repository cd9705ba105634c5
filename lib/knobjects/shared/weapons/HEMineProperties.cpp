/*
 * Fills a mine record from text keys. One table, shared by all records, ties each key to a field;
 * SetProperty tries it first and hands what it does not take to GameObjectProperties.
 */
#include "knobjects/shared/weapons/HEMineProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
const RecordKeyTable<HEMineProperties>& MineKeys() {
    static const RecordKeyTable<HEMineProperties> table = [] {
        using H = HEMineProperties;
        RecordKeyTable<H> t;
        // A new field needs its own row here, or its key falls through to the base record.
        t.Add("jammer_mine", &H::jammerMine);
        t.Add("avatar_jammed_effect_duration", &H::avatarJammedEffectDuration);
        t.Add("turret_jammed_effect_duration", &H::turretJammedEffectDuration);
        t.Add("spitfire_jammed_effect_duration", &H::spitfireJammedEffectDuration);
        t.Add("motion_sensor_jammed_effect_duration", &H::motionSensorJammedEffectDuration);
        t.Add("ams_jammed_effect_duration", &H::amsJammedEffectDuration);
        t.Add("vehicle_jammed_effect_duration", &H::vehicleJammedEffectDuration);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

HEMineProperties::HEMineProperties() {
    // The first record made builds the table, so it is ready before any key is set.
    FILE_LOCAL::MineKeys();
}

HEMineProperties::~HEMineProperties() = default;

bool HEMineProperties::SetProperty(StringRef key, const char* text) {
    if (FILE_LOCAL::MineKeys().Apply(*this, key, text)) {
        return true;
    }
    return GameObjectProperties::SetProperty(key, text);
}
