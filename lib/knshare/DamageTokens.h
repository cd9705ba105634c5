#pragma once
#include <cstdint>

#include "core/text/StringRef.h"

// The damage tokens of battle frames (ids 0..35), each tied to a hit
// location: -1 no specific part, -2 trunk, -3 shield generator, -4 sensors,
// -5 movement, -6 flight pack, -7 the whole frame.
constexpr int32_t kDamageTokenCount = 36;

// The null name for an unknown id.
StringRef DamageTokenName(int32_t token);
// -7 for an unknown id.
int32_t DamageTokenHitLocation(int32_t token);
// "@DamageToken_Undefined" for an unknown id.
const char* DamageTokenTextKey(int32_t token);
// "@BFMHitLocationUndefined" for a location that has no key of its own.
const char* BfmHitLocationTextKey(int32_t location);

// Facility benefit ids 1..9 by name, ignoring case; 0 for any other text.
int32_t FacilityBenefitFromName(const char* name);

// Spellings other parts of the client use.
inline const char* DamageTokenKey(int32_t token) {
    return DamageTokenTextKey(token);
}
inline int32_t GetDamageLocation(int32_t token) {
    return DamageTokenHitLocation(token);
}
inline const char* BFMHitLocationKey(int32_t location) {
    return BfmHitLocationTextKey(location);
}
inline int32_t BenefitEffectFlag(const char* name) {
    return FacilityBenefitFromName(name);
}
