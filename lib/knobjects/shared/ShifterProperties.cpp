/*
 * Fills a shifter's record from text: SetProperty tries a shared static key table, and a key that
 * Apply refuses goes to GameObjectProperties.
 */
#include "knobjects/shared/ShifterProperties.h"

#include "knobjects/shared/RecordKeyTable.h"

namespace shifterproperties_detail {
const RecordKeyTable<ShifterProperties>& ShifterKeys() {
    static const RecordKeyTable<ShifterProperties> table = [] {
        using S = ShifterProperties;
        RecordKeyTable<S> t;
        t.Add("MaxSpeed", &S::maxSpeed);
        t.Add("MinSize", &S::minSize);
        t.Add("MaxSize", &S::maxSize);
        // The Angle wrapper gives Add a different type, which sets MaxSlope, SightFOV and
        // SightMinAngularSize apart from plain members such as MaxSpeed; a new angle key needs it
        // too.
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
}  // namespace shifterproperties_detail

// This start value stands for a record whose entry gives no Maturity.
ShifterProperties::ShifterProperties() : maturity(InternName("Infant")) {
    shifterproperties_detail::ShifterKeys();
}

ShifterProperties::~ShifterProperties() = default;

bool ShifterProperties::SetProperty(StringRef key, const char* text) {
    if (shifterproperties_detail::ShifterKeys().Apply(*this, key, text)) {
        return true;
    }
    return GameObjectProperties::SetProperty(key, text);
}
