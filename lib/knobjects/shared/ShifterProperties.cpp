#include "knobjects/shared/ShifterProperties.h"

#include "knobjects/shared/RecordKeyTable.h"

namespace shifterproperties_detail {
const RecordKeyTable<ShifterProperties> &ShifterKeys() {
  static const RecordKeyTable<ShifterProperties> table = [] {
    using S = ShifterProperties;
    RecordKeyTable<S> t;
    t.Float("MaxSpeed", &S::maxSpeed);
    t.Float("MinSize", &S::minSize);
    t.Float("MaxSize", &S::maxSize);
    t.Angle("MaxSlope", &S::maxSlope);
    t.Name("Maturity", &S::maturity);
    t.Boolean("CanFly", &S::canFly);
    t.Angle("SightFOV", &S::sightFov);
    t.Angle("SightMinAngularSize", &S::sightMinAngularSize);
    t.Float("HealingRate", &S::healingRate);
    return t;
  }();
  return table;
}
} // namespace shifterproperties_detail

ShifterProperties::ShifterProperties() : maturity(InternName("Infant")) {
  shifterproperties_detail::ShifterKeys();
}

ShifterProperties::~ShifterProperties() = default;

bool ShifterProperties::SetProperty(StringRef key, const char *text) {
  if (shifterproperties_detail::ShifterKeys().Apply(*this, key, text)) {
    return true;
  }
  return GameObjectProperties::SetProperty(key, text);
}
