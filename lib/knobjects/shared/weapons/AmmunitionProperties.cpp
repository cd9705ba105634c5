#include "knobjects/shared/weapons/AmmunitionProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/items/NumberedKey.h"

namespace {
namespace FILE_LOCAL {
using AMP = AmmunitionProperties;

struct AmmunitionKeys {
    StringRef projectile{"projectile"};
    std::pair<StringRef, int32_t AMP::*> amounts[4] = {
        {InternName("repairamount"), &AMP::firstAmount},
        {InternName("reviveamount"), &AMP::secondAmount},
        {InternName("drain_amount"), &AMP::firstAmount},
        {InternName("discharge_amount"), &AMP::secondAmount},
    };
};

const AmmunitionKeys& Keys() {
    static const AmmunitionKeys keys;
    return keys;
}

constexpr size_t kProjectilePrefixLength = 10;
}  // namespace FILE_LOCAL
}  // namespace

AmmunitionProperties::AmmunitionProperties() : projectileTypes{StringRef::NullName()} {
    FILE_LOCAL::Keys();
}

AmmunitionProperties::~AmmunitionProperties() = default;

StringRef AmmunitionProperties::GetProjectileType(uint32_t number) const {
    return number < projectileTypes.size() ? projectileTypes[number] : projectileTypes.front();
}

bool AmmunitionProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    const d::AmmunitionKeys& keys = d::Keys();
    if (key == keys.projectile) {
        projectileTypes[0] = InternName(text != nullptr ? text : "");
        return true;
    }
    // A numbered projectile key needs a digit right after the prefix: the
    // game-object keys projectile_impact and projectile_stick are no
    // projectile entries and go on down to their own part.
    if (NumberedKey::HasPrefix(key.c_str(), "projectile")) {
        uint32_t number = 0;
        const char* rest = nullptr;
        const char* afterPrefix = key.c_str() + d::kProjectilePrefixLength;
        if (NumberedKey::ReadRequired(afterPrefix, number, rest)) {
            if (projectileTypes.size() < number + 1u) {
                projectileTypes.resize(number + 1u, StringRef::NullName());
            }
            projectileTypes[number] = InternName(text != nullptr ? text : "");
            return true;
        }
        if (NumberedKey::Read(afterPrefix, number, rest) == NumberedKey::Result::kRejected) {
            // A negative number, or one past the bound: ignored.
            return false;
        }
    }
    for (const auto& [name, field] : keys.amounts) {
        if (key == name) {
            return ParseInteger(text, this->*field);
        }
    }
    return InventoryObjectProperties::SetProperty(key, text);
}
