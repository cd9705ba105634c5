/*
 * Translates award words to numbers and award numbers to words or text keys, using fixed lists in
 * which a word's position is its number. The lookups by name share one search that returns a
 * number chosen by the caller on a miss. The lookups by number test the range first, so an
 * unexpected number yields a fallback text instead of a read past the end of a list.
 */
#include "knobjects/shared/avatar/AwardTables.h"

#include "core/FileLocal.h"

#include <strings.h>

namespace {
namespace FILE_LOCAL {
const char* const kTypes[] = {"general",  "weapons", "weapons_light", "weapons_heavy", "support",
                              "operator", "gunner",  "infiltration",  "command"};
const char* const kStatistics[] = {
    "none",       "kill",          "killwith",       "capture",        "revive",
    "cloakkill",  "installmodule", "resecure",       "hack",           "jack",
    "destroy",    "assist",        "killdriver",     "killgunner",     "killpassenger",
    "killcargo",  "killbomber",    "firsttimeevent", "driverassist",   "combination",
    "healassist", "reviveassist",  "repairassist",   "respawnassist",  "transportassist",
    "hackassist", "rearmassist",   "equipassist",    "teleportassist", "killblackops"};
const char* const kLevels[] = {"none", "basic", "advanced", "expert", "elite", "master"};
const char* const kTypeTexts[] = {
    "@AwardTypeGeneral",      "@AwardTypeWeapons",      "@AwardTypeWeaponsLight",
    "@AwardTypeWeaponsHeavy", "@AwardTypeSupport",      "@AwardTypeOperator",
    "@AwardTypeGunner",       "@AwardTypeInfiltration", "@AwardTypeCommand"};
// Entry 0 repeats the basic text, so level 0 ("none") and level 1 read the same.
const char* const kLevelTexts[] = {"@AwardLevelBasic",  "@AwardLevelBasic", "@AwardLevelAdvanced",
                                   "@AwardLevelExpert", "@AwardLevelElite", "@AwardLevelMaster"};
const char* const kProgressTexts[] = {"@AwardProgressNotQualified", "@AwardProgressCompleted",
                                      "@AwardProgressQualified", "@AwardProgressEligible"};

// Returns the position in the whole list, not the distance from first: a search that starts at 1
// still gives 1 for "kill". A null name counts as a miss and never reaches strcasecmp.
int32_t FindWord(const char* const* words, int32_t first, int32_t count, const char* name,
                 int32_t none) {
    if (name == nullptr) {
        return none;
    }
    for (int32_t i = first; i < count; ++i) {
        if (strcasecmp(name, words[i]) == 0) {
            return i;
        }
    }
    return none;
}
}  // namespace FILE_LOCAL
}  // namespace

int32_t AwardTypeFromName(const char* name) {
    // The count has to match the length of the list; 9 is also the miss result, one past the last
    // type.
    return FILE_LOCAL::FindWord(FILE_LOCAL::kTypes, 0, 9, name, 9);
}

int32_t AwardStatisticFromName(const char* name) {
    return FILE_LOCAL::FindWord(FILE_LOCAL::kStatistics, 1, 30, name, 0);
}

const char* AwardStatisticName(int32_t statistic) {
    return statistic >= 0 && statistic < 30 ? FILE_LOCAL::kStatistics[statistic] : "";
}

int32_t AwardLevelFromName(const char* name) {
    return FILE_LOCAL::FindWord(FILE_LOCAL::kLevels, 0, 6, name, 6);
}

const char* AwardTypeText(int32_t type) {
    // The miss result 9 of AwardTypeFromName is outside this range and so reads as general.
    return FILE_LOCAL::kTypeTexts[type >= 1 && type <= 8 ? type : 0];
}

const char* AwardLevelText(int32_t level) {
    return FILE_LOCAL::kLevelTexts[level >= 2 && level <= 5 ? level : 0];
}

const char* AwardProgressText(int32_t progress) {
    return FILE_LOCAL::kProgressTexts[progress >= 1 && progress <= 3 ? progress : 0];
}
