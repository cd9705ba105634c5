#pragma once
#include <cstdint>

// The award vocabulary: type, statistic and level names and the text keys of
// the award panes.  Name comparisons ignore case.

// 0..8 for "general" .. "command"; 9 when no type has the name.
int32_t AwardTypeFromName(const char* name);
// 1..29 for "kill" .. "killblackops"; 0 when none matches ("none" included).
int32_t AwardStatisticFromName(const char* name);
// The statistic's name for 0..29; the empty text for other numbers.
const char* AwardStatisticName(int32_t statistic);
// 0..5 for "none" .. "master"; 6 when none matches.
int32_t AwardLevelFromName(const char* name);
// "@AwardType..." for 1..8; "@AwardTypeGeneral" for every other number.
const char* AwardTypeText(int32_t type);
// "@AwardLevel..." for 2..5; "@AwardLevelBasic" for every other number.
const char* AwardLevelText(int32_t level);
// "@AwardProgress..." for 1..3; "@AwardProgressNotQualified" otherwise.
const char* AwardProgressText(int32_t progress);
