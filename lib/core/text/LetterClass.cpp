/*
 * Widens one UTF-16 unit and asks ICU whether it is alphanumeric.
 */
#include "core/text/LetterClass.h"

#include <unicode/uchar.h>

bool IsLetterOrDigit(char16_t unit) {
    return u_isalnum(static_cast<UChar32>(unit)) != 0;
}
