/*
 * Maps the text keys of a warpgate record to its fields. SetProperty tries the shared key table
 * first and passes whatever the table does not take to the base record.
 */
#include "knobjects/shared/buildings/pads/WarpgateProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
// The table is built once, on the first call, and then shared by all records. A new field needs a
// row here, otherwise its key goes to the base class.
const RecordKeyTable<WarpgateProperties>& Keys() {
    static const RecordKeyTable<WarpgateProperties> table = [] {
        using W = WarpgateProperties;
        RecordKeyTable<W> t;
        t.Add("soi_radius", &W::soiRadius);
        t.Add("soi_amp", &W::soiAmp);
        t.Add("warp_zone_radius", &W::warpZoneRadius);
        t.Add("warp_zone_height", &W::warpZoneHeight);
        t.Add("spawn_radius_min", &W::spawnRadiusMin);
        t.Add("spawn_radius_max", &W::spawnRadiusMax);
        t.Add("wrp_barrier_aspect", &W::barrierAspect);
        t.Add("wrp_barrier_radius", &W::barrierRadius);
        t.Add("wrp_barrier_physics", &W::barrierPhysics);
        t.Add("wrp_square_barrier_physics", &W::squareBarrierPhysics);
        t.Add("wrp_barrier_offset", &W::barrierOffset);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

WarpgateProperties::WarpgateProperties()
    : barrierPhysics(InternName("warpgate_barrier")), squareBarrierPhysics(StringRef::EmptyName()) {
    // Builds the table along with the first record instead of at the first key.
    FILE_LOCAL::Keys();
}

WarpgateProperties::~WarpgateProperties() = default;

bool WarpgateProperties::SetProperty(StringRef key, const char* text) {
    if (FILE_LOCAL::Keys().Apply(*this, key, text)) {
        return true;
    }
    return GameObjectProperties::SetProperty(key, text);
}
