/*
 * Reads the applicator's own keys into its record through a shared table and leaves other keys to
 * WeaponProperties.
 */
#include "knobjects/shared/items/ApplicatorProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using AP = ApplicatorProperties;

const RecordKeyTable<AP>& Keys() {
    static const RecordKeyTable<AP> table = [] {
        RecordKeyTable<AP> t;
        t.Add("heal_time", &AP::healTime);
        t.Add("heal_ammo_required", &AP::healAmmoRequired);
        t.Add("revive_time", &AP::reviveTime);
        t.Add("revive_ammo_required", &AP::reviveAmmoRequired);
        t.Add("self_heal_time", &AP::selfHealTime);
        t.Add("self_heal_ammo_required", &AP::selfHealAmmoRequired);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

ApplicatorProperties::ApplicatorProperties() {
    FILE_LOCAL::Keys();
}

ApplicatorProperties::~ApplicatorProperties() = default;

bool ApplicatorProperties::SetProperty(StringRef key, const char* text) {
    // Finding the row decides who owns the key. When the row's Read returns false, that is the
    // final answer, and the weapon record is not tried for the same key.
    if (const auto* row = FILE_LOCAL::Keys().Find(key)) {
        return row->Read(*this, text);
    }
    return WeaponProperties::SetProperty(key, text);
}
