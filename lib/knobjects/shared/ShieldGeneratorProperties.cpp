/*
 * Maps four text keys to fields of the shield generator record through one static table that the
 * records share. SetProperty tries the table first; a key that Apply does not take goes to
 * TerminalProperties::SetProperty, whose answer is returned.
 */
#include "knobjects/shared/ShieldGeneratorProperties.h"

#include "knobjects/shared/RecordKeyTable.h"

namespace shieldgeneratorproperties_detail {
const RecordKeyTable<ShieldGeneratorProperties>& ShieldGeneratorKeys() {
    static const RecordKeyTable<ShieldGeneratorProperties> table = [] {
        using S = ShieldGeneratorProperties;
        RecordKeyTable<S> t;
        // The entries are member pointers, not addresses, which is why Apply needs *this:
        // "maxammocharge" means maxAmmoCharge of the record being filled.
        t.Add("shield_radius", &S::shieldRadius);
        t.Add("shield_maxhealth", &S::shieldMaxHealth);
        t.Add("maxammocharge", &S::maxAmmoCharge);
        t.Add("maxradarcharge", &S::maxRadarCharge);
        return t;
    }();
    return table;
}
}  // namespace shieldgeneratorproperties_detail

ShieldGeneratorProperties::ShieldGeneratorProperties() {
    shieldgeneratorproperties_detail::ShieldGeneratorKeys();
}

ShieldGeneratorProperties::~ShieldGeneratorProperties() = default;

bool ShieldGeneratorProperties::SetProperty(StringRef key, const char* text) {
    if (shieldgeneratorproperties_detail::ShieldGeneratorKeys().Apply(*this, key, text)) {
        return true;
    }
    return TerminalProperties::SetProperty(key, text);
}
