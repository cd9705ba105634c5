/*
 * Reads the text keys of one cargo mount point into its record. A shared key table describes the
 * plain fields, while the three distances go through special rows whose tag picks a value and its
 * square. Keys the table lacks go to the base class.
 */
#include "knobjects/shared/vehicles/VehicleCargoMountPointProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using CMP = VehicleCargoMountPointProperties;
using CargoKey = PropertyFieldKey<CMP>;

// The distances whose squares are kept beside them; a special key's tag
// indexes them.
struct SquaredDistance {
    float CMP::*value;
    float CMP::*square;
};
// The order must follow the Special tags in Keys(): mountradius is 0, mountrejectdist 1 and
// dismountdist 2. Moving an entry would send a distance into another field.
constexpr SquaredDistance kSquaredDistances[] = {
    {&CMP::mountRadius, &CMP::mountRadiusSquared},
    {&CMP::mountRejectDistance, &CMP::mountRejectDistanceSquared},
    {&CMP::dismountDistance, &CMP::dismountDistanceSquared},
};

const RecordKeyTable<CMP>& Keys() {
    static const RecordKeyTable<CMP> table = [] {
        RecordKeyTable<CMP> t;
        t.Add("mountradius", CargoKey::Special{0});
        t.Add("mountrejectangle", CargoKey::Angle{&CMP::mountRejectAngle});
        t.Add("mountrejectdist", CargoKey::Special{1});
        t.Add("dismountdist", CargoKey::Special{2});
        t.Add("name", &CMP::name);
        t.Add("stoppointoffset", &CMP::stopPointOffset);
        t.Add("sidewaysoccupants",
              CargoKey::NamesWithSource{&CMP::sidewaysOccupants,
                                        "lib/knobjects/shared/VehicleCargoMountPointProperties"});
        return t;
    }();
    return table;
}

bool ParseWithSquare(const char* text, float& value, float& square) {
    // The square is written only after the text parses, so 3 stores 9 beside it and bad text
    // leaves the old square.
    if (!Properties::ParseFloat(text, value)) {
        return false;
    }
    square = value * value;
    return true;
}
}  // namespace FILE_LOCAL
}  // namespace

VehicleCargoMountPointProperties::VehicleCargoMountPointProperties() {
    // Builds the shared table with the first record, before a key is read.
    FILE_LOCAL::Keys();
}

VehicleCargoMountPointProperties::~VehicleCargoMountPointProperties() = default;

bool VehicleCargoMountPointProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    if (const auto* row = d::Keys().Find(key)) {
        return row->ReadSpecialOnly(*this, text, [&](int tag, int32_t d::CMP::*) {
            const d::SquaredDistance& distance = d::kSquaredDistances[tag];
            return d::ParseWithSquare(text, this->*distance.value, this->*distance.square);
        });
    }
    return Properties::SetProperty(key, text);
}
