/*
 * Splits the text after a key's prefix into a bounded index and the remaining text, with two
 * stricter or looser wrappers around one reader.
 */
#include "knobjects/shared/items/NumberedKey.h"

#include <strings.h>

#include <cctype>
#include <cstring>

#include "knobjects/shared/properties/Properties.h"

NumberedKey::Result NumberedKey::Read(const char* text, uint32_t& index, const char*& rest) {
    const char* p = text != nullptr ? text : "";
    const char* start = p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (!std::isdigit(static_cast<unsigned char>(*p))) {
        index = 0;
        rest = start;
        return Result::kNoDigits;
    }
    int64_t value = 0;
    bool tooLarge = false;
    // Digits are consumed to the end even when the number is too large, but the value stops
    // growing then, so it cannot overflow.
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        if (!tooLarge) {
            value = value * 10 + (*p - '0');
            tooLarge = value >= Properties::kMaxIndexedEntries;
        }
        ++p;
    }
    // "-0" passes as index 0, while "-1" is rejected with index and rest left unwritten.
    if (tooLarge || (negative && value != 0)) {
        return Result::kRejected;
    }
    index = static_cast<uint32_t>(value);
    rest = p;
    return Result::kIndex;
}

bool NumberedKey::ReadOrZero(const char* text, uint32_t& index, const char*& rest) {
    return Read(text, index, rest) != Result::kRejected;
}

bool NumberedKey::ReadRequired(const char* text, uint32_t& index, const char*& rest) {
    // Testing the first character here also refuses a sign, which Read alone would accept.
    if (text == nullptr || !std::isdigit(static_cast<unsigned char>(*text))) {
        return false;
    }
    return Read(text, index, rest) == Result::kIndex;
}

bool NumberedKey::HasPrefix(const char* key, const char* prefix) {
    return key != nullptr && strncasecmp(key, prefix, std::strlen(prefix)) == 0;
}
