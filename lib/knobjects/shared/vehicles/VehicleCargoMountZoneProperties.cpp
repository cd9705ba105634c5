/*
 * Reads the text keys of one cargo mount zone into its record: the mount points it serves, its
 * location and its usable radius. The constructor builds the shared key table, and SetProperty
 * passes a key the table lacks to the base class.
 */
#include "knobjects/shared/vehicles/VehicleCargoMountZoneProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using CMZ = VehicleCargoMountZoneProperties;

const RecordKeyTable<CMZ>& Keys() {
    static const RecordKeyTable<CMZ> table = [] {
        RecordKeyTable<CMZ> t;
        t.Add("cargomountpointindexes",
              PropertyFieldKey<CMZ>::IntegersWithSource{
                  &CMZ::cargoMountPointIndexes,
                  "lib/knobjects/shared/VehicleCargoMountZoneProperties"});
        t.Add("location", &CMZ::location);
        t.Add("usableradius", &CMZ::usableRadius);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

VehicleCargoMountZoneProperties::VehicleCargoMountZoneProperties() {
    FILE_LOCAL::Keys();
}

VehicleCargoMountZoneProperties::~VehicleCargoMountZoneProperties() = default;

bool VehicleCargoMountZoneProperties::SetProperty(StringRef key, const char* text) {
    // No row is special here, so the plain Read is enough.
    if (const auto* row = FILE_LOCAL::Keys().Find(key)) {
        return row->Read(*this, text);
    }
    return Properties::SetProperty(key, text);
}
