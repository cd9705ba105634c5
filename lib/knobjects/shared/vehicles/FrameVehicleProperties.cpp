/*
 * Reads a battle frame's own record keys from text through one table, shared by all records, that
 * maps each key to a member. Keys the table lacks go on to the vehicle record.
 */
#include "knobjects/shared/vehicles/FrameVehicleProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using FVP = FrameVehicleProperties;

const RecordKeyTable<FVP>& Keys() {
    static const RecordKeyTable<FVP> table = [] {
        RecordKeyTable<FVP> t;
        t.Add("bfm_shield_max_value", &FVP::bfmShieldMaxValue);
        t.Add("death_large_explosion_interval", &FVP::deathLargeExplosionInterval);
        t.Add("left_foot_position", &FVP::leftFootPosition);
        t.Add("right_foot_position", &FVP::rightFootPosition);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

FrameVehicleProperties::FrameVehicleProperties() {
    FILE_LOCAL::Keys();
}

FrameVehicleProperties::~FrameVehicleProperties() = default;

bool FrameVehicleProperties::SetProperty(StringRef key, const char* text) {
    // A key found here ends the search: the result of Read is returned even when it is false.
    if (const auto* row = FILE_LOCAL::Keys().Find(key)) {
        return row->Read(*this, text);
    }
    return VehicleProperties::SetProperty(key, text);
}
