/*
 * Maps the text keys of a shifter record to its fields through one table shared by all records. A
 * key is tried in that table first and goes on to the general object record when the table does
 * not take it.
 */
#include "knobjects/shared/items/ShifterProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
const RecordKeyTable<ShifterProperties>& ShifterKeys() {
    static const RecordKeyTable<ShifterProperties> table = [] {
        using S = ShifterProperties;
        RecordKeyTable<S> t;
        t.Add("MaxSpeed", &S::maxSpeed);
        t.Add("MinSize", &S::minSize);
        t.Add("MaxSize", &S::maxSize);
        // Angle marks fields held in 16384ths of a turn: the default slope of 2048 is 45 degrees.
        t.Add("MaxSlope", RecordKeyTable<S>::Angle{&S::maxSlope});
        t.Add("Maturity", &S::maturity);
        t.Add("CanFly", &S::canFly);
        t.Add("SightFOV", RecordKeyTable<S>::Angle{&S::sightFov});
        t.Add("SightMinAngularSize", RecordKeyTable<S>::Angle{&S::sightMinAngularSize});
        t.Add("HealingRate", &S::healingRate);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

ShifterProperties::ShifterProperties() : maturity(InternName("Infant")) {
    // Builds the shared table with the first record instead of at the first key.
    FILE_LOCAL::ShifterKeys();
}

ShifterProperties::~ShifterProperties() = default;

bool ShifterProperties::SetProperty(StringRef key, const char* text) {
    if (FILE_LOCAL::ShifterKeys().Apply(*this, key, text)) {
        return true;
    }
    return GameObjectProperties::SetProperty(key, text);
}
