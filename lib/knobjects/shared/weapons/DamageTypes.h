#pragma once
#include <cstdint>

#include "core/text/StringRef.h"

// The damage kind of a word: "direct" 0, "splash" 1, "aggravated" 2,
// "radiation" 3, "collision" 4, "siphon" 5; -1 for any other word.
int32_t DamageTypeFromName(StringRef name);

// The name the property reader uses for the same lookup.
inline int32_t GetDamageTypeIndex(StringRef name) {
    return DamageTypeFromName(name);
}
