/*
 * Fills a spawn point's record from text keys. SetProperty handles the numbered spawn type keys
 * itself, since they address entries of a list, then tries the shared table of plain fields, and
 * last the game-object record.
 */
#include "knobjects/shared/buildings/pads/SpawnPointProperties.h"

#include <strings.h>

#include <cctype>
#include <cstring>

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
const RecordKeyTable<SpawnPointProperties>& SpawnKeys() {
    static const RecordKeyTable<SpawnPointProperties> table = [] {
        using S = SpawnPointProperties;
        RecordKeyTable<S> t;
        t.Add("spawn_empire", &S::spawnEmpire);
        t.Add("spawn_delay", &S::spawnDelay);
        t.Add("spawn_chance", &S::spawnChance);
        t.Add("spawn_health_bonus", &S::spawnHealthBonus);
        t.Add("spawn_max", &S::spawnMax);
        t.Add("spawn_radius", &S::spawnRadius);
        t.Add("spawn_start", &S::spawnStart);
        return t;
    }();
    return table;
}

constexpr char kSpawnType[] = "spawn_type";
constexpr size_t kSpawnTypeLength = sizeof(kSpawnType) - 1;
}  // namespace FILE_LOCAL
}  // namespace

// The empire starts as the name "rand" and stays so until a "spawn_empire" key replaces it.
SpawnPointProperties::SpawnPointProperties() : spawnEmpire(InternName("rand")) {
    FILE_LOCAL::SpawnKeys();
}

SpawnPointProperties::~SpawnPointProperties() = default;

bool SpawnPointProperties::SetProperty(StringRef key, const char* text) {
    using FILE_LOCAL::kSpawnType;
    using FILE_LOCAL::kSpawnTypeLength;
    const char* keyText = key.c_str();
    // Only the prefix is compared, ignoring case, so a key that starts this way never reaches the
    // table or the base record.
    if (keyText != nullptr && strncasecmp(keyText, kSpawnType, kSpawnTypeLength) == 0) {
        // The plain key and the numbered key 0 both name entry 0.
        int64_t number = 0;
        for (const char* p = keyText + kSpawnTypeLength;
             std::isdigit(static_cast<unsigned char>(*p)) != 0; ++p) {
            // Digits stop counting once the number reaches the bound, so a long run of digits
            // cannot overflow it.
            if (number < kMaxIndexedEntries) {
                number = number * 10 + (*p - '0');
            }
        }
        if (std::strcmp(keyText, kSpawnType) == 0) {
            number = 0;
        }
        if (number >= kMaxIndexedEntries) {
            // Returning true marks the key as handled, which keeps it from being offered to the
            // table and the base record.
            return true;  // beyond the list's bound: ignored
        }
        const size_t index = static_cast<size_t>(number);
        // The list only grows: entry 3 on an empty list makes four entries, with 0 to 2 holding
        // the null name. Entries may therefore arrive in any order.
        if (spawnTypes.size() <= index) {
            spawnTypes.resize(index + 1, StringRef::NullName());
        }
        spawnTypes[index] = InternName(text);
        return true;
    }
    if (FILE_LOCAL::SpawnKeys().Apply(*this, key, text)) {
        return true;
    }
    return GameObjectProperties::SetProperty(key, text);
}
