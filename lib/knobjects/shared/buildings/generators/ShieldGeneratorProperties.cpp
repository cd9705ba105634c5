/*
 * Fills a shield generator's record from text keys. SetProperty tries one key table shared by all
 * these records, then passes a key the table does not take on to the terminal record.
 */
#include "knobjects/shared/buildings/generators/ShieldGeneratorProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
const RecordKeyTable<ShieldGeneratorProperties>& ShieldGeneratorKeys() {
    // Built on the first call and kept for the program's life, so later records pay no set-up
    // cost.
    static const RecordKeyTable<ShieldGeneratorProperties> table = [] {
        using S = ShieldGeneratorProperties;
        RecordKeyTable<S> t;
        t.Add("shield_radius", &S::shieldRadius);
        t.Add("shield_maxhealth", &S::shieldMaxHealth);
        t.Add("maxammocharge", &S::maxAmmoCharge);
        t.Add("maxradarcharge", &S::maxRadarCharge);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

ShieldGeneratorProperties::ShieldGeneratorProperties() {
    // The result is dropped; the call makes sure the table exists by the time the first record
    // does.
    FILE_LOCAL::ShieldGeneratorKeys();
}

ShieldGeneratorProperties::~ShieldGeneratorProperties() = default;

bool ShieldGeneratorProperties::SetProperty(StringRef key, const char* text) {
    if (FILE_LOCAL::ShieldGeneratorKeys().Apply(*this, key, text)) {
        return true;
    }
    return TerminalProperties::SetProperty(key, text);
}
