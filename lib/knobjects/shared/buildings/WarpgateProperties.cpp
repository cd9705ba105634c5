/*
 * Reads a warpgate's record from key and text pairs. SetProperty tries a shared table of
 * single-value fields, then the barrier offset, and hands what is left to the general object
 * record.
 */
#include "knobjects/shared/buildings/WarpgateProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
// The offset key stands outside the table because its one text fills three numbers, which
// SetProperty parses itself.
struct WarpgateKeys {
    StringRef barrierOffset{"wrp_barrier_offset"};
    RecordKeyTable<WarpgateProperties> values;

    WarpgateKeys() {
        using W = WarpgateProperties;
        values.Add("soi_radius", &W::soiRadius);
        values.Add("soi_amp", &W::soiAmp);
        values.Add("warp_zone_radius", &W::warpZoneRadius);
        values.Add("warp_zone_height", &W::warpZoneHeight);
        values.Add("spawn_radius_min", &W::spawnRadiusMin);
        values.Add("spawn_radius_max", &W::spawnRadiusMax);
        values.Add("wrp_barrier_aspect", &W::barrierAspect);
        values.Add("wrp_barrier_radius", &W::barrierRadius);
        values.Add("wrp_barrier_physics", &W::barrierPhysics);
        values.Add("wrp_square_barrier_physics", &W::squareBarrierPhysics);
    }
};

// Built on the first call and shared by all warpgate records.
const WarpgateKeys& Keys() {
    static const WarpgateKeys keys;
    return keys;
}
}  // namespace FILE_LOCAL
}  // namespace

WarpgateProperties::WarpgateProperties()
    : barrierPhysics(InternName("warpgate_barrier")), squareBarrierPhysics(StringRef::EmptyName()) {
    // Makes the first record build the shared keys, before any property is set.
    FILE_LOCAL::Keys();
}

WarpgateProperties::~WarpgateProperties() = default;

bool WarpgateProperties::SetProperty(StringRef key, const char* text) {
    const FILE_LOCAL::WarpgateKeys& keys = FILE_LOCAL::Keys();
    if (keys.values.Apply(*this, key, text)) {
        return true;
    }
    if (key == keys.barrierOffset) {
        // Passes the three elements separately, as ParseVector3 fills one number for each axis.
        ParseVector3(text, barrierOffset[0], barrierOffset[1], barrierOffset[2]);
        return true;
    }
    return GameObjectProperties::SetProperty(key, text);
}
