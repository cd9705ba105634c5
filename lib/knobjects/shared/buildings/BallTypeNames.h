#pragma once
#include <cstdint>

#include "core/text/StringRef.h"

// Small fixed name tables of the facility game: the kinds of carryable balls,
// the weapon hard points of a battle frame and the viruses that can be
// uploaded to a facility.

// Ball types: 0 none (the empty text), 1 "capture_flag", 2 "monolith_unit",
// 3 "zure_module", 4 "rabbit".
constexpr int32_t kBallTypeCount = 5;

// 1..4 for the ball type whose word equals text exactly (case-sensitive);
// 0 for any other text or null.
int32_t BallTypeFromName(const char* text);
// The word of ball type 0..4; the empty text for any other number.
const char* BallTypeName(int32_t ballType);
// The text key of hard point 0..2; "invalid" for any other number.
const char* BfmHardPointName(int32_t hardPoint);
// The text key atom of virus 0..7, the empty name for 8 and above.
const StringRef& VirusName(uint32_t virus);
