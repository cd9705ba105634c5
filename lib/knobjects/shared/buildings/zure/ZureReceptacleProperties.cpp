/*
 * Reads zure receptacle records from key and text pairs through one shared table, with
 * GameObjectProperties taking the keys the table does not apply.
 */
#include "knobjects/shared/buildings/zure/ZureReceptacleProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
const RecordKeyTable<ZureReceptacleProperties>& ReceptacleKeys() {
    static const RecordKeyTable<ZureReceptacleProperties> table = [] {
        using Z = ZureReceptacleProperties;
        RecordKeyTable<Z> t;
        // An unset moduleType makes HasModuleType false, so a record without this key gives a
        // receptacle that follows the untyped rules.
        t.Add("zure_receptacle_module_type", &Z::moduleType);
        t.Add("group_module", &Z::groupModule);
        t.Add("group_building", &Z::groupBuilding);
        t.Add("zure_receptacle_damage_multiplier", &Z::damageMultiplier);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

// Building the table here means it exists before SetProperty is first called on a record.
ZureReceptacleProperties::ZureReceptacleProperties() {
    FILE_LOCAL::ReceptacleKeys();
}

ZureReceptacleProperties::~ZureReceptacleProperties() = default;

bool ZureReceptacleProperties::SetProperty(StringRef key, const char* text) {
    if (FILE_LOCAL::ReceptacleKeys().Apply(*this, key, text)) {
        return true;
    }
    return GameObjectProperties::SetProperty(key, text);
}
