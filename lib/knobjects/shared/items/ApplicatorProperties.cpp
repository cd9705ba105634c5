#include "knobjects/shared/items/ApplicatorProperties.h"

#include "core/FileLocal.h"

#include <utility>

namespace {
namespace FILE_LOCAL {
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
}  // namespace FILE_LOCAL
}  // namespace

ApplicatorProperties::ApplicatorProperties() {
    FILE_LOCAL::Keys();
}

ApplicatorProperties::~ApplicatorProperties() = default;

bool ApplicatorProperties::SetProperty(StringRef key, const char* text) {
    for (const auto& [name, field] : FILE_LOCAL::Keys().keys) {
        if (key == name) {
            return ParseInteger(text, this->*field);
        }
    }
    return WeaponProperties::SetProperty(key, text);
}
