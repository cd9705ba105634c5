/*
 * Reads text properties into a mount zone's record through a key table built once on first use,
 * and passes keys the table lacks on to the Properties base class.
 */
#include "knobjects/shared/buildings/BuildingAvatarMountZoneProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using BZ = BuildingAvatarMountZoneProperties;

const RecordKeyTable<BZ>& Keys() {
    static const RecordKeyTable<BZ> table = [] {
        RecordKeyTable<BZ> t;
        t.Add("location", &BZ::location);
        t.Add("zorient", RecordKeyTable<BZ>::Angle{&BZ::zOrient});
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

BuildingAvatarMountZoneProperties::BuildingAvatarMountZoneProperties() {
    // Builds the shared table with the first record; later calls just return the same static.
    FILE_LOCAL::Keys();
}

BuildingAvatarMountZoneProperties::~BuildingAvatarMountZoneProperties() = default;

bool BuildingAvatarMountZoneProperties::SetProperty(StringRef key, const char* text) {
    if (const auto* row = FILE_LOCAL::Keys().Find(key)) {
        return row->Read(*this, text);
    }
    return Properties::SetProperty(key, text);
}
