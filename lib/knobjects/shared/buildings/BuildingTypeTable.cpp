/*
 * Maps building names to type numbers, from one table of fixed names plus a rule for the cavern
 * buildings, whose numbers are computed from a letter. BuildingTypeFromBaseTypeWord searches for a
 * single word, while ForEachMapObjectBuildingType hands every map object name with its type to a
 * callback. Each row is marked with the spellings it serves, since some types use different names
 * in the two places. Both functions compute cavern types through CavernType, which keeps the two
 * naming schemes in step.
 */
#include "knobjects/shared/buildings/BuildingTypeTable.h"

#include "core/FileLocal.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {
namespace FILE_LOCAL {
// Which spelling a row gives: the "basetype" word, the map object type name,
// or both.
enum Spelling : uint8_t {
    // The values are bits, so a row marked kBoth passes either mask test.
    kBaseTypeWord = 1,
    kMapObjectName = 2,
    kBoth = kBaseTypeWord | kMapObjectName,
};

// Several rows may share a type, such as the three orbital_building map names of type 6, so a type
// does not lead back to a single name.
struct BuildingTypeRow {
    const char* name;
    int32_t type;
    Spelling spelling;
};

// Cavern buildings (24..45) are not listed; they follow from CavernType.
constexpr BuildingTypeRow kBuildingTypes[] = {
    {"amp_station", 1, kBoth},
    {"comm_station", 2, kBoth},
    {"cryo_facility", 3, kBoth},
    {"tech_plant", 4, kBoth},
    {"comm_station_dsp", 5, kBoth},
    {"orbital_building", 6, kBaseTypeWord},
    {"orbital_building_ol", 6, kMapObjectName},
    {"orbital_building_au", 6, kMapObjectName},
    {"orbital_building_zu", 6, kMapObjectName},
    {"orbital_station", 7, kBaseTypeWord},
    {"warpgate", 8, kBoth},
    {"bridge_start", 9, kBoth},
    {"bridge_mid", 10, kBoth},
    {"bridge_end", 11, kBoth},
    {"tower_a", 12, kBoth},
    {"tower_b", 13, kBoth},
    {"tower_c", 14, kBoth},
    {"meeting_center", 15, kBaseTypeWord},
    {"meeting_center_ol", 15, kMapObjectName},
    {"meeting_center_au", 15, kMapObjectName},
    {"meeting_center_zu", 15, kMapObjectName},
    {"vr_training", 16, kBoth},
    {"virtual_training", 17, kBaseTypeWord},
    {"vt_building", 17, kBaseTypeWord},
    {"vt_building_ol", 17, kMapObjectName},
    {"vt_building_au", 17, kMapObjectName},
    {"vt_building_zu", 17, kMapObjectName},
    {"bunker_gauntlet", 18, kBoth},
    {"bunker_lg", 19, kBoth},
    {"bunker_sm", 20, kBoth},
    {"vt_dropship", 21, kBoth},
    {"vt_spawn", 22, kBoth},
    {"vt_air_vehicle", 23, kMapObjectName},
    {"vt_vehicle", 23, kBoth},
    {"zure_core", 46, kBoth},
    {"zure_control_point", 47, kBoth},
    {"zure_vehicle_station", 48, kBoth},
    {"warpgate_cavern", 49, kBoth},
    {"hst", 49, kBoth},
    {"redoubt", 50, kBoth},
    {"warpgate_small", 51, kBoth},
    {"warpgate_temp", 52, kBoth},
    {"vt_bfm_shed", 53, kBoth},
    {"vt_repair_silo", 54, kBoth},
};

// The cavern building letters: a to j give ceiling 24 + 2k and ground
// 25 + 2k for the k-th letter after a, z gives 44 and 45.
constexpr char kCavernLetters[] = "abcdefghijz";

// Expects a lowercase letter from kCavernLetters. The letter c gives 24 + 2 * 2 = 28 for the
// ceiling and 29 for the ground; j gives 42 and 43. The letter z needs its own case, because the
// formula would give 74.
int32_t CavernType(char letter, bool ground) {
    const int32_t ceiling = letter == 'z' ? 44 : 24 + 2 * (letter - 'a');
    return ground ? ceiling + 1 : ceiling;
}

// "cavern_bldg_<letter>_ceiling" and "cavern_bldg_<letter>_ground".
int32_t CavernTypeFromBaseTypeWord(const char* word) {
    static constexpr char kPrefix[] = "cavern_bldg_";
    constexpr size_t kPrefixLength = sizeof(kPrefix) - 1;
    if (strncasecmp(word, kPrefix, kPrefixLength) != 0) {
        return 0;
    }
    // The cast to unsigned char is required, since tolower is undefined for negative char values.
    const char letter =
        static_cast<char>(std::tolower(static_cast<unsigned char>(word[kPrefixLength])));
    // strchr also finds the terminating zero, so the end of the word must be tested separately;
    // otherwise rest would start past the end of the string.
    if (letter == '\0' || std::strchr(kCavernLetters, letter) == nullptr) {
        return 0;
    }
    const char* rest = word + kPrefixLength + 1;
    // The whole remainder must match, so trailing characters after the suffix give 0.
    if (strcasecmp(rest, "_ceiling") == 0) {
        return CavernType(letter, false);
    }
    if (strcasecmp(rest, "_ground") == 0) {
        return CavernType(letter, true);
    }
    return 0;
}
}  // namespace FILE_LOCAL
}  // namespace

int32_t BuildingTypeFromBaseTypeWord(const char* word) {
    using namespace FILE_LOCAL;
    if (word == nullptr) {
        return 0;
    }
    for (const auto& row : kBuildingTypes) {
        // Rows that are map object names only are skipped, so "orbital_building_ol" gives 0 here
        // although "orbital_building" gives 6.
        if ((row.spelling & kBaseTypeWord) != 0 && strcasecmp(word, row.name) == 0) {
            return row.type;
        }
    }
    // Reached only when no row matched; it gives 0 for a word that is no cavern name either.
    return CavernTypeFromBaseTypeWord(word);
}

void ForEachMapObjectBuildingType(
    const std::function<void(const char* name, int32_t type)>& visit) {
    using namespace FILE_LOCAL;
    for (const auto& row : kBuildingTypes) {
        if ((row.spelling & kMapObjectName) != 0) {
            visit(row.name, row.type);
        }
    }
    // "ceiling_bldg_<letter>" and "ground_bldg_<letter>".
    for (const char* letter = kCavernLetters; *letter != '\0'; ++letter) {
        const std::string suffix(1, *letter);
        // The name is a temporary string that lives only until visit returns, so a callback that
        // keeps the name must copy it.
        visit(("ceiling_bldg_" + suffix).c_str(), CavernType(*letter, false));
        visit(("ground_bldg_" + suffix).c_str(), CavernType(*letter, true));
    }
}
