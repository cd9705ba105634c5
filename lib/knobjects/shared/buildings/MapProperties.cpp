/*
 * Turns the key and text pairs of a map's record into fields. SetProperty tries the fixed key
 * table first, then the keys that carry a number or an empire code, and last the base class. The
 * numbered keys add up: each call adds or replaces one entry in a list or map of buildings, links
 * or warpgates. An entry with the wrong number of words is dropped, yet its key still counts as
 * handled, so the base class does not see it.
 */
#include "knobjects/shared/buildings/MapProperties.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>

#include "core/FileLocal.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
// The table is a function-local static, built on the first call and shared by all map records.
const RecordKeyTable<MapProperties>& MapKeys() {
    static const RecordKeyTable<MapProperties> table = [] {
        using M = MapProperties;
        RecordKeyTable<M> t;
        t.Add("capitol_building_name", &M::capitolBuildingName);
        t.Add("mapOffsetX", &M::mapOffsetX);
        t.Add("mapOffsetY", &M::mapOffsetY);
        t.Add("mapWidth", &M::mapWidth);
        t.Add("mapHeight", &M::mapHeight);
        t.Add("cellsX", &M::cellsX);
        t.Add("cellsY", &M::cellsY);
        t.Add("mapUIWidth", &M::mapUIWidth);
        t.Add("mapUIHeight", &M::mapUIHeight);
        t.Add("mapMediumResScaleFactor", &M::mapMediumResScaleFactor);
        t.Add("kill_plane", &M::killPlane);
        // The MapFlag values are bit numbers, not masks: TestMapFlag shifts by them, so kHasTfdb =
        // 2 is the bit of value 4.
        t.AddFlag("mapPositionsWrap", &M::mapFlags, M::kMapPositionsWrap);
        t.AddFlag("pvp", &M::mapFlags, M::kPvp);
        t.AddFlag("has_tfdb", &M::mapFlags, M::kHasTfdb);
        t.Add("vehicle_power_warning_dist", &M::vehiclePowerWarningDistance);
        t.Add("vehicle_power_critical_dist", &M::vehiclePowerCriticalDistance);
        t.Add("vehicle_power_powerlost_dist", &M::vehiclePowerLostDistance);
        t.Add("tactics_influence_range_lower_limit", &M::tacticsInfluenceRangeLowerLimit);
        t.Add("tactics_influence_range_upper_limit", &M::tacticsInfluenceRangeUpperLimit);
        t.Add("tactics_influence_strength_lower_limit", &M::tacticsInfluenceStrengthLowerLimit);
        // The upper strength limit had no key of its own; this one pairs with
        // the lower limit's.
        t.Add("tactics_influence_strength_upper_limit", &M::tacticsInfluenceStrengthUpperLimit);
        t.Add("tactics_minimum_reported_strength", &M::tacticsMinimumReportedStrength);
        return t;
    }();
    return table;
}

// True when key begins with prefix (ignoring case) and a decimal digit
// follows it.  The number only keeps the database's keys apart.
bool IsNumberedMapKey(const char* key, const char* prefix) {
    const size_t length = std::strlen(prefix);
    // The digit is looked at only after the whole prefix has matched, so key[length] is at worst
    // the terminating zero. The cast keeps a negative char away from isdigit, which is undefined
    // for one.
    return strncasecmp(key, prefix, length) == 0 &&
           std::isdigit(static_cast<unsigned char>(key[length])) != 0;
}

std::vector<StringRef> MapWords(const char* text) {
    std::vector<StringRef> words;
    Properties::ParseStringRefVector(text, words);
    return words;
}
}  // namespace FILE_LOCAL
}  // namespace

MapProperties::MapProperties() : capitolBuildingName(StringRef::EmptyName()) {
    // Builds the shared table with the first record, before any key is set.
    FILE_LOCAL::MapKeys();
}

MapProperties::~MapProperties() = default;

// Returns true once a step has taken the key, even if its text was unusable; only a key that
// neither step knows reaches the base class.
bool MapProperties::SetProperty(StringRef key, const char* text) {
    if (FILE_LOCAL::MapKeys().Apply(*this, key, text)) {
        return true;
    }
    if (SetNumberedProperty(key.c_str(), text)) {
        return true;
    }
    return Properties::SetProperty(key, text);
}

bool MapProperties::SetNumberedProperty(const char* keyText, const char* text) {
    using FILE_LOCAL::IsNumberedMapKey;
    if (keyText == nullptr) {
        return false;
    }
    // The digit test keeps the families apart: "building_ctf_1" has an underscore after
    // "building", so it falls through to its own test below. The same holds for "warpgate" and
    // "warpgate_override".
    if (IsNumberedMapKey(keyText, "building")) {
        SetBuildingOwner(text);
        return true;
    }
    if (IsNumberedMapKey(keyText, "building_ctf_")) {
        AddCtfBuilding(text);
        return true;
    }
    if (IsNumberedMapKey(keyText, "building_link_")) {
        AddBuildingLink(text);
        return true;
    }
    static constexpr char kSpawnPrefix[] = "spawn_";
    if (strncasecmp(keyText, kSpawnPrefix, sizeof(kSpawnPrefix) - 1) == 0) {
        // The array size counts the terminating zero, hence the minus one: the code starts right
        // after "spawn_".
        const int32_t empire = EmpireFromCode(keyText + sizeof(kSpawnPrefix) - 1);
        // spawnPositions has three entries, so other empires are not stored. The key is still
        // consumed.
        if (empire >= 0 && empire < 3) {
            Vector3d& spawn = spawnPositions[empire];
            ParseVector3(text, spawn.x, spawn.y, spawn.z);
        }
        return true;
    }
    if (IsNumberedMapKey(keyText, "warpgate_override")) {
        SetWarpgate(warpgateOverrides, text);
        return true;
    }
    if (IsNumberedMapKey(keyText, "warpgate")) {
        SetWarpgate(warpgates, text);
        return true;
    }
    return false;
}

// Expects a building name and an empire code. The last entry for a building wins.
void MapProperties::SetBuildingOwner(const char* text) {
    const std::vector<StringRef> words = FILE_LOCAL::MapWords(text);
    if (words.size() != 2) {
        return;
    }
    const int32_t empire = EmpireFromCode(words[1].c_str());
    if (empire < 0 || empire > 2) {
        // An empire outside 0 to 2 means no owner, so it removes an owner set earlier;
        // buildingOwners thus holds only 0, 1 or 2.
        buildingOwners.erase(words[0]);
        return;
    }
    buildingOwners[words[0]] = empire;
}

// Keeps the names in the order they first came; a repeated name is ignored.
void MapProperties::AddCtfBuilding(const char* text) {
    StringRef name;
    ParseStringRef(text, name);
    for (StringRef existing : ctfBuildings) {
        if (existing == name) {
            return;
        }
    }
    ctfBuildings.push_back(name);
}

void MapProperties::AddBuildingLink(const char* text) {
    const std::vector<StringRef> words = FILE_LOCAL::MapWords(text);
    if (words.size() != 2) {
        return;
    }
    for (const auto& [a, b] : buildingLinks) {
        // A link has no direction: after "A B", both "A B" and "B A" are duplicates.
        if ((a == words[0] && b == words[1]) || (a == words[1] && b == words[0])) {
            return;
        }
    }
    buildingLinks.emplace_back(words[0], words[1]);
}

// Expects the local gate, the far zone, the far building and, if wanted, an empire code. The
// caller picks the map, so normal links and overrides share the format but stay separate.
void MapProperties::SetWarpgate(std::map<StringRef, MapWarpgateEntry>& gates, const char* text) {
    const std::vector<StringRef> words = FILE_LOCAL::MapWords(text);
    if (words.size() != 3 && words.size() != 4) {
        return;
    }
    // Creates the entry or reuses the gate's old one. All three fields are then set, so nothing of
    // an earlier link remains.
    MapWarpgateEntry& entry = gates[words[0]];
    entry.farZoneCode = words[1];
    entry.farBuildingName = words[2];
    // Without a fourth word the link belongs to no empire, which is 3.
    entry.empire = words.size() == 4 ? EmpireFromCode(words[3].c_str()) : 3;
}
