/*
 * Translates between small numbers and fixed words by indexing parallel arrays one way and
 * scanning them without regard to case the other way. Out-of-range empires fold into the neutral
 * entry, while out-of-range armor numbers give null.
 */
#include "knobjects/shared/registry/EmpireNames.h"

#include "core/FileLocal.h"

#include <strings.h>

#include <cstring>

namespace {
namespace FILE_LOCAL {
// The position is the empire number, so this array, kAbbreviationKeys and kCodes must keep the
// same order, with neutral last at 3.
const char* const kNameKeys[] = {"@TerranRepublic", "@NewConglomerate", "@ZureSovereigncy",
                                 "@Neutral"};
const char* const kAbbreviationKeys[] = {"@TerranRepublicAbbreviation",
                                         "@NewConglomerateAbbreviation",
                                         "@ZureSovereigncyAbbreviation", "@NeutralAbbreviation"};
const char* const kCodes[] = {"AU", "OL", "ZU", "NE"};
const char* const kArmorTypes[] = {"lite", "med", "hev", "sth", "def"};
const char* const kHeavySubtypes[] = {"non", "per", "veh", "air"};

int32_t EmpireIndex(int32_t empire) {
    return empire >= 0 && empire <= 2 ? empire : 3;
}
}  // namespace FILE_LOCAL
}  // namespace

const char* EmpireNameKey(int32_t empire) {
    return FILE_LOCAL::kNameKeys[FILE_LOCAL::EmpireIndex(empire)];
}

const char* EmpireAbbreviationKey(int32_t empire) {
    return FILE_LOCAL::kAbbreviationKeys[FILE_LOCAL::EmpireIndex(empire)];
}

const char* EmpireCode(int32_t empire) {
    return FILE_LOCAL::kCodes[FILE_LOCAL::EmpireIndex(empire)];
}

int32_t EmpireFromCode(const char* code) {
    if (code == nullptr) {
        return 3;
    }
    // Neutral is not compared: "NE" falls through to the same 3 as an unknown word.
    for (int32_t i = 0; i < 3; ++i) {
        if (strcasecmp(code, FILE_LOCAL::kCodes[i]) == 0) {
            return i;
        }
    }
    return 3;
}

const char* ArmorTypeName(uint32_t armorType) {
    return armorType < 5 ? FILE_LOCAL::kArmorTypes[armorType] : nullptr;
}

// Null and unknown text differ: null gives 5, which ArmorTypeName turns back into null, while an
// unknown word gives 4, the index of "def". So "HEV" gives 2 and "heavy" gives 4.
uint32_t ArmorTypeFromName(const char* name) {
    if (name == nullptr) {
        return 5;
    }
    for (uint32_t i = 0; i < 5; ++i) {
        if (strcasecmp(name, FILE_LOCAL::kArmorTypes[i]) == 0) {
            return i;
        }
    }
    return 4;
}

const char* HeavyArmorSubtypeName(uint32_t subtype) {
    return subtype < 4 ? FILE_LOCAL::kHeavySubtypes[subtype] : nullptr;
}

// An unknown word gives 3, the same as "air"; null gives 4, one past the last word.
uint32_t HeavyArmorSubtypeFromName(const char* name) {
    if (name == nullptr) {
        return 4;
    }
    for (uint32_t i = 0; i < 4; ++i) {
        if (strcasecmp(name, FILE_LOCAL::kHeavySubtypes[i]) == 0) {
            return i;
        }
    }
    return 3;
}

int32_t GetNameValidationMode(const char* localeCode) {
    // The comparison minds case, unlike the word lookups above: "CN" gives 1.
    return localeCode != nullptr && std::strcmp(localeCode, "cn") == 0 ? 2 : 1;
}
