#include "knobjects/shared/weapons/AmmunitionProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/items/NumberedKey.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using AMP = AmmunitionProperties;

using AmmunitionKey = PropertyFieldKey<AMP>;

const RecordKeyTable<AMP>& Keys() {
    static const RecordKeyTable<AMP> table = [] {
        RecordKeyTable<AMP> t;
        // The first projectile type, kept as written.
        t.Add("projectile", AmmunitionKey::Special{0});
        t.Add("repairamount", &AMP::firstAmount);
        t.Add("reviveamount", &AMP::secondAmount);
        t.Add("drain_amount", &AMP::firstAmount);
        t.Add("discharge_amount", &AMP::secondAmount);
        return t;
    }();
    return table;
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
    if (const auto* row = d::Keys().Find(key)) {
        return row->ReadSpecialOnly(*this, text, [&](int, int32_t d::AMP::*) {
            projectileTypes[0] = InternName(text != nullptr ? text : "");
            return true;
        });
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
    return InventoryObjectProperties::SetProperty(key, text);
}
