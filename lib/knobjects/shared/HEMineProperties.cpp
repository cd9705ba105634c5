/*
 * Turns the jamming keys of a mine record into typed fields. A single static table pairs each key
 * with a member; SetProperty applies it to the record at hand and passes keys it does not take to
 * GameObjectProperties.
 */
#include "knobjects/shared/HEMineProperties.h"

#include "knobjects/shared/RecordKeyTable.h"

namespace hemineproperties_detail {
const RecordKeyTable<HEMineProperties> &MineKeys() {
  // The table holds member pointers, not values, so one copy can fill any number of records.
  static const RecordKeyTable<HEMineProperties> table = [] {
    using H = HEMineProperties;
    RecordKeyTable<H> t;
    t.Boolean("jammer_mine", &H::jammerMine);
    t.Unsigned("avatar_jammed_effect_duration", &H::avatarJammedEffectDuration);
    t.Unsigned("turret_jammed_effect_duration", &H::turretJammedEffectDuration);
    t.Unsigned("spitfire_jammed_effect_duration",
               &H::spitfireJammedEffectDuration);
    t.Unsigned("motion_sensor_jammed_effect_duration",
               &H::motionSensorJammedEffectDuration);
    t.Unsigned("ams_jammed_effect_duration", &H::amsJammedEffectDuration);
    t.Unsigned("vehicle_jammed_effect_duration",
               &H::vehicleJammedEffectDuration);
    return t;
  }();
  return table;
}
} // namespace hemineproperties_detail

// The call's result is dropped; it only makes sure the table exists once a record does.
HEMineProperties::HEMineProperties() { hemineproperties_detail::MineKeys(); }

HEMineProperties::~HEMineProperties() = default;

bool HEMineProperties::SetProperty(StringRef key, const char *text) {
  // Own keys go first, so a base key of the same name would be reached only if this table turned
  // it down.
  if (hemineproperties_detail::MineKeys().Apply(*this, key, text)) {
    return true;
  }
  return GameObjectProperties::SetProperty(key, text);
}
