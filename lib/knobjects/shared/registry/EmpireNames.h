#pragma once
#include <cstdint>

// Translations between the game's empire, armor-type and heavy-armor numbers
// and their words and text keys.  Empire numbers: 0 AU, 1 OL, 2 ZU, 3 neutral;
// every other value counts as neutral.

// "@TerranRepublic", "@NewConglomerate", "@ZureSovereigncy", else "@Neutral".
const char* EmpireNameKey(int32_t empire);
// The same keys followed by "Abbreviation".
const char* EmpireAbbreviationKey(int32_t empire);
// "AU", "OL", "ZU", else "NE".
const char* EmpireCode(int32_t empire);
// "AU" 0, "OL" 1, "ZU" 2 ignoring case; null or any other text 3.
int32_t EmpireFromCode(const char* code);

// Armor types 0..4: "lite", "med", "hev", "sth", "def"; null for 5 and above.
const char* ArmorTypeName(uint32_t armorType);
// Index of the word ignoring case; null gives 5, an unknown word 4.
uint32_t ArmorTypeFromName(const char* name);
// Heavy-armor sub-kinds 0..3: "non", "per", "veh", "air"; null for 4 and above.
const char* HeavyArmorSubtypeName(uint32_t subtype);
// Index of the word ignoring case; null gives 4, an unknown word 3.
uint32_t HeavyArmorSubtypeFromName(const char* name);

// The character-name checker's mode for a locale code: 2 for exactly "cn",
// else 1.
int32_t GetNameValidationMode(const char* localeCode);
