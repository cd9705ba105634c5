#pragma once
#include <cstdint>

// Reads the number of a numbered key ("firemode2_ammo_max", "zoomlevel1",
// "projectile3"): an optional sign, then decimal digits.  Indexes are bounded
// (below Properties::kMaxIndexedEntries) so that a key can never grow a list
// without limit.
class NumberedKey {
public:
    enum class Result {
        kIndex,     // digits read, index within bounds
        kNoDigits,  // no digits at the position: index 0, rest is the position
        kRejected,  // a negative number or one beyond the bound
    };

    // text: the position right after the key's prefix.  On kIndex and
    // kNoDigits, index and rest (the text after the number) are written.
    static Result Read(const char* text, uint32_t& index, const char*& rest);

    // The common form: "no digits" counts as index 0 (as the record keys
    // define it); false only for a rejected number.
    static bool ReadOrZero(const char* text, uint32_t& index, const char*& rest);

    // Digits are required right after the prefix; false otherwise.
    static bool ReadRequired(const char* text, uint32_t& index, const char*& rest);

    // True when key begins with prefix, compared ignoring case.
    static bool HasPrefix(const char* key, const char* prefix);
};
