/*
 * Fills the record of an equipment mount zone from its text keys. The rows of a shared table tie
 * each key to a field; SetProperty uses the row it finds and leaves other keys to the base class.
 */
#include "knobjects/shared/vehicles/VehicleEquipmentMountZoneProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using EMZ = VehicleEquipmentMountZoneProperties;

const RecordKeyTable<EMZ>& Keys() {
    static const RecordKeyTable<EMZ> table = [] {
        RecordKeyTable<EMZ> t;
        t.Add("equipmentmountpointindexes",
              PropertyFieldKey<EMZ>::IntegersWithSource{
                  &EMZ::equipmentMountPointIndexes,
                  "lib/knobjects/shared/VehicleEquipmentMountZoneProperties"});
        t.Add("location", &EMZ::location);
        t.Add("usableradius", &EMZ::usableRadius);
        const char* const flagKeys[] = {"requiresdeployment", "requiresownerpermission",
                                        "usablebyvehicles"};
        // A key's index becomes its bit, so flagKeys must keep the order of ZoneFlag:
        // "requiresownerpermission" at index 1 controls mask 2. A new flag needs a higher loop
        // limit as well.
        for (uint32_t bit = 0; bit < 3; ++bit) {
            t.AddFlag(flagKeys[bit], &EMZ::zoneFlags, bit);
        }
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

VehicleEquipmentMountZoneProperties::VehicleEquipmentMountZoneProperties() {
    // Makes sure the table exists once a record does.
    FILE_LOCAL::Keys();
}

VehicleEquipmentMountZoneProperties::~VehicleEquipmentMountZoneProperties() = default;

bool VehicleEquipmentMountZoneProperties::SetProperty(StringRef key, const char* text) {
    if (const auto* row = FILE_LOCAL::Keys().Find(key)) {
        return row->Read(*this, text);
    }
    return Properties::SetProperty(key, text);
}
