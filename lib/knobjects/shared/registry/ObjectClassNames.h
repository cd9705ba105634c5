#pragma once
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/registry/ObjectClassId.h"

// One row of the class-name table: the object class named in an entry's
// `type` value and the class id it selects.
struct ObjectClassEntry {
    StringRef name;
    int32_t classId;
};

// The 95 rows of the class-name table in table order, their names interned
// once on first use.  Several names share an id; ids 23, 63 and 87 have none.
const std::vector<ObjectClassEntry>& GetObjectClassTable();

// The key `type` and the entry name `game_properties`.
StringRef TypeKeyName();
StringRef GamePropertiesEntryName();

// Class ids with a meaning outside the table's rows.
namespace ObjectClassId {
constexpr int32_t kGeneric = 0;
constexpr int32_t kLastGameObjectClass = 86;
constexpr int32_t kArmor = 88;
constexpr int32_t kGame = 89;
constexpr int32_t kImplant = 90;
constexpr int32_t kAdvancedAbility = 91;
constexpr int32_t kAwardStatistic = 92;
constexpr int32_t kMap = 93;
}  // namespace ObjectClassId
