#pragma once
#include <cstdint>
#include <ctime>
#include <string>

// The string table's small formatters of 16-bit text.

// Appends format with %1..%6 (that argument), %s (the next argument in
// order; from the seventh on the letter s), '%' before any other character
// (that character), a trailing '%' (nothing) and the backslash escapes \%,
// \\ and \n put in.  A null argument inserts nothing; arguments are never
// read as formats.
void FormatText(std::u16string& out, const char16_t* format, const char16_t* a1 = nullptr,
                const char16_t* a2 = nullptr, const char16_t* a3 = nullptr,
                const char16_t* a4 = nullptr, const char16_t* a5 = nullptr,
                const char16_t* a6 = nullptr);

// "H:MM:SS" of seconds (hours modulo 24), "M:SS" with the short flag when no
// hours are left; a null buffer gives null.  Buffers take at least 32 units.
char16_t* FormatDuration(char16_t* buffer, uint32_t seconds, bool shortForm);
char16_t* FormatMinutesSeconds(char16_t* buffer, uint32_t minutes, uint32_t seconds);
char16_t* FormatHoursMinutesSeconds(char16_t* buffer, uint32_t hours, uint32_t minutes,
                                    uint32_t seconds, bool shortForm);
// The local time of day "H:MM:SS"; "0:00:00" for a time that cannot be
// converted.
char16_t* FormatClockTime(char16_t* buffer, int64_t time);

// The short date of the user's LC_TIME locale, else "MM/DD/YY".
void FormatDate(std::u16string& out, uint32_t day, uint32_t month, uint32_t yearsSince2000);
// The local date of a time (1 January 2000 when it cannot be converted).
void FormatDateOf(std::u16string& out, int64_t time);
// The local time in the strftime format (at most 128 bytes, widened byte by
// byte); empty when the time cannot be converted.
void FormatTime(std::u16string& out, int64_t time, const char* format);
