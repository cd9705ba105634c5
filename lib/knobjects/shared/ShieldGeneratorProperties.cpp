#include "knobjects/shared/ShieldGeneratorProperties.h"

#include "knobjects/shared/RecordKeyTable.h"

namespace shieldgeneratorproperties_detail {
const RecordKeyTable<ShieldGeneratorProperties> &ShieldGeneratorKeys() {
  static const RecordKeyTable<ShieldGeneratorProperties> table = [] {
    using S = ShieldGeneratorProperties;
    RecordKeyTable<S> t;
    t.Float("shield_radius", &S::shieldRadius);
    t.Unsigned("shield_maxhealth", &S::shieldMaxHealth);
    t.Unsigned("maxammocharge", &S::maxAmmoCharge);
    t.Unsigned("maxradarcharge", &S::maxRadarCharge);
    return t;
  }();
  return table;
}
} // namespace shieldgeneratorproperties_detail

ShieldGeneratorProperties::ShieldGeneratorProperties() {
  shieldgeneratorproperties_detail::ShieldGeneratorKeys();
}

ShieldGeneratorProperties::~ShieldGeneratorProperties() = default;

bool ShieldGeneratorProperties::SetProperty(StringRef key, const char *text) {
  if (shieldgeneratorproperties_detail::ShieldGeneratorKeys().Apply(*this, key,
                                                                    text)) {
    return true;
  }
  return TerminalProperties::SetProperty(key, text);
}
