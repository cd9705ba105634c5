/*
 * Looks damage words up in a table of interned names, built on the first call and shared by all
 * later ones.
 */
#include "knobjects/shared/weapons/DamageTypes.h"

#include <map>

int32_t DamageTypeFromName(StringRef name) {
    static const std::map<StringRef, int32_t> table = {
        {InternName("direct"), 0},    {InternName("splash"), 1},    {InternName("aggravated"), 2},
        {InternName("radiation"), 3}, {InternName("collision"), 4}, {InternName("siphon"), 5},
    };
    auto it = table.find(name);
    return it == table.end() ? -1 : it->second;
}
