#pragma once

// Letter and digit classification of one 16-bit unit, the same on every
// machine: it comes from the Unicode character database (through ICU), not
// from the process locale, which the program never sets.  Letters are the
// general categories L*, digits Nd; the halves of a surrogate pair are
// neither, so characters beyond the 16-bit plane never count.
bool IsLetterOrDigit(char16_t unit);
