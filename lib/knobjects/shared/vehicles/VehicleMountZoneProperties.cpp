/*
 * Reads the keys of a vehicle mount zone into its record. SetProperty finds the key's row in a
 * shared table; the seat list takes a detour through ParseMountPointIndexes, and unknown keys go
 * to the base class.
 */
#include "knobjects/shared/vehicles/VehicleMountZoneProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

#include <algorithm>
#include <cstring>

namespace {
namespace FILE_LOCAL {
using MZ = VehicleMountZoneProperties;

enum SpecialKey { kMountPointIndexes };

const RecordKeyTable<MZ>& Keys() {
    static const RecordKeyTable<MZ> table = [] {
        RecordKeyTable<MZ> t;
        t.Add("mountpointindexes", PropertyFieldKey<MZ>::Special{kMountPointIndexes});
        t.Add("name", &MZ::name);
        t.Add("location", &MZ::location);
        t.Add("usableradius", &MZ::usableRadius);
        t.Add("mirroryposfordismount", &MZ::mirrorYPosForDismount);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

VehicleMountZoneProperties::VehicleMountZoneProperties() {
    FILE_LOCAL::Keys();
}

VehicleMountZoneProperties::~VehicleMountZoneProperties() = default;

// Accepts a plain list, which replaces the numbers held, or "range" with two bounds, which appends
// to them. The end is excluded: "range 2 5" adds 2, 3 and 4.
void VehicleMountZoneProperties::ParseMountPointIndexes(const char* text) {
    const char* value = text != nullptr ? text : "";
    const char* range = std::strstr(value, "range");
    if (range == nullptr) {
        mountPointIndexes.clear();
        ParseIntegerVector(value, mountPointIndexes);
        return;
    }
    std::vector<int32_t> bounds;
    ParseIntegerVector(range + std::strlen("range"), bounds);
    // Anything but two ascending bounds leaves the list as it was.
    if (bounds.size() != 2 || bounds[0] >= bounds[1]) {
        return;
    }
    // Only numbers that can name a seat are added, so a wide range cannot
    // make the list grow without bound.
    const int64_t first = std::max<int64_t>(bounds[0], 1);
    // The 64-bit sum can't overflow. Bounds of -3 and 4 add 1, 2 and 3.
    const int64_t end = std::min<int64_t>(bounds[1], int64_t{kMaxSeatNumber} + 1);
    for (int64_t n = first; n < end; ++n) {
        mountPointIndexes.push_back(static_cast<int32_t>(n));
    }
}

bool VehicleMountZoneProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    if (const auto* row = d::Keys().Find(key)) {
        // The callback ignores its arguments because the table has one special key; a second one
        // would have to be told apart here.
        return row->ReadSpecialOnly(*this, text, [&](int, int32_t d::MZ::*) {
            ParseMountPointIndexes(text);
            return true;
        });
    }
    return Properties::SetProperty(key, text);
}
