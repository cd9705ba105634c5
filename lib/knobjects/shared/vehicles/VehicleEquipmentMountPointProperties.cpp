/*
 * Turns the text keys of an equipment mount point into fields of its record. SetProperty looks the
 * key up in one table that all records share, lets the row found parse the text, and hands unknown
 * keys to the base class.
 */
#include "knobjects/shared/vehicles/VehicleEquipmentMountPointProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using EMP = VehicleEquipmentMountPointProperties;

const RecordKeyTable<EMP>& Keys() {
    // Built on the first call only; later calls return the same table.
    static const RecordKeyTable<EMP> table = [] {
        RecordKeyTable<EMP> t;
        t.Add("name", &EMP::name);
        t.Add("type", &EMP::type);
        t.Add("equipmentmountpointindexes",
              PropertyFieldKey<EMP>::IntegersWithSource{
                  &EMP::equipmentMountPointIndexes,
                  "lib/knobjects/shared/VehicleEquipmentMountPointProperties"});
        t.Add("location", &EMP::location);
        t.Add("usableradius", &EMP::usableRadius);
        const char* const flagKeys[] = {"deploysthevehicle", "usercanaccess", "createwhenneeded",
                                        "usablewhileflying"};
        // The position in flagKeys is the bit number, so the order must follow EquipmentFlag:
        // "createwhenneeded" at index 2 controls mask 4.
        for (uint32_t bit = 0; bit < 4; ++bit) {
            t.AddFlag(flagKeys[bit], &EMP::equipmentFlags, bit);
        }
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

VehicleEquipmentMountPointProperties::VehicleEquipmentMountPointProperties() {
    FILE_LOCAL::Keys();
}

VehicleEquipmentMountPointProperties::~VehicleEquipmentMountPointProperties() = default;

bool VehicleEquipmentMountPointProperties::SetProperty(StringRef key, const char* text) {
    if (const auto* row = FILE_LOCAL::Keys().Find(key)) {
        return row->Read(*this, text);
    }
    return Properties::SetProperty(key, text);
}
