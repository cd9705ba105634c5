/*
 * Reads a building's entry into its record. SetProperty sends each key down one of five ways,
 * tried in order: numbered mount-zone keys, the base type word, child remaps, the table of plain
 * values, and last the base record. Mount zones are made on first use through the owning manager,
 * so the owner must be set before their keys arrive. The key table is built once and shared by all
 * records.
 */
#include "knobjects/shared/BuildingProperties.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>
#include <utility>

#include "knobjects/shared/PropertiesManager.h"
#include "knobjects/shared/RecordKeyTable.h"

namespace buildingproperties_detail {
struct BuildingKeys {
    StringRef baseType{"basetype"};
    StringRef childRemap{"child_remap"};
    RecordKeyTable<BuildingProperties> values;

    BuildingKeys() {
        using B = BuildingProperties;
        // Each key is tied to a member of the record, so a new plain value needs only a line here
        // and its field.
        values.Add("forcedomename", &B::forceDomeName);
        values.Add("numpaths", &B::numPaths);
        values.Add("substringforpath", &B::pathSubstring);
        values.Add("soi_radius", &B::soiRadius);
        values.Add("soi_amp", &B::soiAmp);
        values.Add("shield_door_strength", &B::shieldDoorStrength);
        values.Add("shield_door_amp", &B::shieldDoorAmp);
        values.Add("respawn_time", &B::respawnTime);
        values.Add("respawn_amp", &B::respawnAmp);
        values.Add("respawn_time_hack_penalty", &B::respawnTimeHackPenalty);
        values.Add("num_respawn_points", &B::numRespawnPoints);
        values.Add("respawn_point_amp", &B::respawnPointAmp);
        values.Add("turret_accuracy", &B::turretAccuracy);
        values.Add("turret_amp", &B::turretAmp);
        values.Add("turret_firing_rate", &B::turretFiringRate);
        values.Add("turret_firing_rate_amp", &B::turretFiringRateAmp);
        values.Add("hasdetachedmountzones", &B::hasDetachedMountZones);
        values.Add("base_capture_experience", &B::baseCaptureExperience);
        values.Add("nominal_resource_consumption_rate", &B::nominalResourceConsumptionRate);
        values.Add("reduced_resource_consumption_multiplier",
                   &B::reducedResourceConsumptionMultiplier);
        values.Add("resource_warning_state_threshold", &B::resourceWarningStateThreshold);
        values.Add("resource_respawn_penalty", &B::resourceRespawnPenalty);
        values.Add("cryofacilityrespawndelaybenefitmodifier",
                   &B::cryoFacilityRespawnDelayBenefitModifier);
        values.Add("bind_module_respawn_delay_benefit_modifier",
                   &B::bindModuleRespawnDelayBenefitModifier);
        values.Add("zure_module_bind_running_multiplier", &B::zureModuleBindRunningMultiplier);
    }
};

const BuildingKeys& Keys() {
    static const BuildingKeys keys;
    return keys;
}

struct BaseTypeWord {
    const char* word;
    int32_t baseType;
};

// The "basetype" words in table order; the cavern words follow from a rule.
constexpr BaseTypeWord kBaseTypeWords[] = {
    {"amp_station", 1},
    {"comm_station", 2},
    {"cryo_facility", 3},
    {"tech_plant", 4},
    {"comm_station_dsp", 5},
    {"orbital_building", 6},
    {"orbital_station", 7},
    {"warpgate", 8},
    {"bridge_start", 9},
    {"bridge_mid", 10},
    {"bridge_end", 11},
    {"tower_a", 12},
    {"tower_b", 13},
    {"tower_c", 14},
    {"meeting_center", 15},
    {"vr_training", 16},
    {"virtual_training", 17},
    {"vt_building", 17},
    {"bunker_gauntlet", 18},
    {"bunker_lg", 19},
    {"bunker_sm", 20},
    {"vt_dropship", 21},
    {"vt_spawn", 22},
    {"vt_vehicle", 23},
    {"zure_core", 46},
    {"zure_control_point", 47},
    {"zure_vehicle_station", 48},
    {"warpgate_cavern", 49},
    {"hst", 49},
    {"redoubt", 50},
    {"warpgate_small", 51},
    {"warpgate_temp", 52},
    {"vt_bfm_shed", 53},
    {"vt_repair_silo", 54},
};

// "cavern_bldg_<letter>_ceiling" and "_ground": letters a to j give 24 + 2k
// and 25 + 2k for the k-th letter after a, z gives 44 and 45.
int32_t CavernBaseType(const char* word) {
    static constexpr char kPrefix[] = "cavern_bldg_";
    constexpr size_t kPrefixLength = sizeof(kPrefix) - 1;
    // The whole prefix must match, ignoring case; after that, reading the next character is in
    // bounds, as it is at worst the terminator.
    if (strncasecmp(word, kPrefix, kPrefixLength) != 0) {
        return 0;
    }
    const char letter =
        static_cast<char>(std::tolower(static_cast<unsigned char>(word[kPrefixLength])));
    int32_t base = 0;
    if (letter >= 'a' && letter <= 'j') {
        // Each letter takes two numbers: c gives 28 for the ceiling and 29 for the ground. The
        // last pair, for j, is 42 and 43, just below the 44 of z.
        base = 24 + 2 * (letter - 'a');
    } else if (letter == 'z') {
        base = 44;
    } else {
        return 0;
    }
    // A missing letter has already returned 0, so this never points past the terminator.
    const char* rest = word + kPrefixLength + 1;
    if (strcasecmp(rest, "_ceiling") == 0) {
        return base;
    }
    if (strcasecmp(rest, "_ground") == 0) {
        return base + 1;
    }
    return 0;
}

}  // namespace buildingproperties_detail

BuildingProperties::BuildingProperties()
    : pathSubstring(StringRef::EmptyName()), forceDomeName(StringRef::NullName()) {
    // Builds the shared key table with the first record, before any key is applied.
    buildingproperties_detail::Keys();
}

BuildingProperties::~BuildingProperties() = default;

// Answers 0 for null and for unknown words, so no real type may use 0. Two words may share a
// number, as "hst" and "warpgate_cavern" share 49, so a number does not lead back to one word.
int32_t BuildingProperties::BaseTypeFromWord(const char* word) {
    if (word == nullptr) {
        return 0;
    }
    for (const auto& entry : buildingproperties_detail::kBaseTypeWords) {
        if (strcasecmp(word, entry.word) == 0) {
            return entry.baseType;
        }
    }
    // Tried only after the table, so an exact table word wins over the cavern rule.
    return buildingproperties_detail::CavernBaseType(word);
}

bool BuildingProperties::SetProperty(StringRef key, const char* text) {
    const buildingproperties_detail::BuildingKeys& keys = buildingproperties_detail::Keys();
    static constexpr char kMountZonePrefix[] = "mountzone";
    // The prefix test comes first and takes every key that starts with "mountzone" in any case.
    // Such a key counts as handled even if SetMountZoneProperty then drops it.
    if (key.c_str() != nullptr &&
        strncasecmp(key.c_str(), kMountZonePrefix, sizeof(kMountZonePrefix) - 1) == 0) {
        SetMountZoneProperty(key.c_str() + sizeof(kMountZonePrefix) - 1, text);
        return true;
    }
    if (key == keys.baseType) {
        const int32_t type = BaseTypeFromWord(text);
        // An unknown word leaves the earlier base type in place, and the key still counts as
        // handled.
        if (type != 0) {
            baseType = type;
        }
        return true;
    }
    if (key == keys.childRemap) {
        SetChildRemap(text);
        return true;
    }
    if (keys.values.Apply(*this, key, text)) {
        return true;
    }
    return GameObjectProperties::SetProperty(key, text);
}

void BuildingProperties::SetMountZoneProperty(const char* afterPrefix, const char* text) {
    // The zone number: decimal digits, bounded so that a long number can
    // neither overflow nor grow the zone list without limit.
    int64_t number = 0;
    // For "mountzone3_location" this starts at "3_location"; the loop reads 3 and stops at the
    // underscore, and the zone gets the key "location".
    const char* p = afterPrefix;
    while (std::isdigit(static_cast<unsigned char>(*p)) != 0) {
        // Once the number reaches the limit, further digits are skipped but not added, so it stays
        // too large and is refused below.
        if (number < kMaxIndexedEntries) {
            number = number * 10 + (*p - '0');
        }
        ++p;
    }
    // A separator character and a sub-key must follow the number.
    if (p[0] == '\0' || p[1] == '\0') {
        return;
    }
    if (number < 1 || number >= kMaxIndexedEntries) {
        return;
    }
    BuildingAvatarMountZoneProperties* zone = GetMountZone(static_cast<int32_t>(number));
    if (zone == nullptr) {
        return;
    }
    zone->SetProperty(InternName(p + 1), text);
}

// Finds the zone with this number, counted from 1, or makes it. Null means a number out of range,
// no owner, or a zone the owner did not make.
BuildingAvatarMountZoneProperties* BuildingProperties::GetMountZone(int32_t number) {
    if (number < 1 || number >= kMaxIndexedEntries) {
        return nullptr;
    }
    const size_t position = static_cast<size_t>(number - 1);
    if (position < mountZones.size() && mountZones[position] != nullptr) {
        return mountZones[position].get();
    }
    if (owner == nullptr) {
        return nullptr;
    }
    std::unique_ptr<BuildingAvatarMountZoneProperties> zone(
        owner->CreateBuildingAvatarMountZoneProperties());
    if (zone == nullptr) {
        return nullptr;
    }
    zone->number = number;
    // The list grows to fit the number and leaves empty places: zone 3 in an empty list makes
    // three places with the first two null. Code that walks the list must expect nulls.
    if (mountZones.size() <= position) {
        mountZones.resize(position + 1);
    }
    // The list owns the zone; the pointer returned is borrowed and stays good when the list grows,
    // as only the owning pointers move.
    mountZones[position] = std::move(zone);
    return mountZones[position].get();
}

StringRef BuildingProperties::GetChildRemap(StringRef name) const {
    auto it = childRemaps.find(name);
    // A name without a remap stands for itself, so callers need no separate check.
    return it != childRemaps.end() ? it->second : name;
}

void BuildingProperties::SetChildRemap(const char* text) {
    std::vector<std::string> words;
    ParseStringVector(text, words);
    // Both words are needed; a line without them changes nothing, and words after the second are
    // ignored.
    if (words.size() < 2 || words[0].empty() || words[1].empty()) {
        return;
    }
    // A later line for the same first word replaces the earlier remap.
    childRemaps[InternName(words[0].c_str())] = InternName(words[1].c_str());
}
