/*
 * Reads the healing and revival numbers of an applicator's entry. A table pairs each key with a
 * member pointer, so SetProperty needs one loop for all of them and hands other keys to
 * WeaponProperties.
 */
#include "knobjects/shared/ApplicatorProperties.h"

#include <utility>

namespace applicatorproperties_detail {
using AP = ApplicatorProperties;

struct ApplicatorKeys {
    std::pair<StringRef, int32_t AP::*> keys[6] = {
        {InternName("heal_time"), &AP::healTime},
        {InternName("heal_ammo_required"), &AP::healAmmoRequired},
        {InternName("revive_time"), &AP::reviveTime},
        {InternName("revive_ammo_required"), &AP::reviveAmmoRequired},
        {InternName("self_heal_time"), &AP::selfHealTime},
        {InternName("self_heal_ammo_required"), &AP::selfHealAmmoRequired},
    };
};

const ApplicatorKeys& Keys() {
    static const ApplicatorKeys keys;
    return keys;
}
}  // namespace applicatorproperties_detail

ApplicatorProperties::ApplicatorProperties() {
    // Interns the key names when the first record is made, before any key is compared.
    applicatorproperties_detail::Keys();
}

ApplicatorProperties::~ApplicatorProperties() = default;

bool ApplicatorProperties::SetProperty(StringRef key, const char* text) {
    for (const auto& [name, field] : applicatorproperties_detail::Keys().keys) {
        if (key == name) {
            // A matched key ends here even if its number fails to parse; the base never sees it.
            return ParseInteger(text, this->*field);
        }
    }
    return WeaponProperties::SetProperty(key, text);
}
