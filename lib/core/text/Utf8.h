#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Encodes one 16-bit unit as 1 to 3 UTF-8 bytes into `out`; returns the count,
// or 0 (writing nothing) when `room` is smaller than the encoding.
int EncodeUtf8(char16_t unit, uint8_t* out, int room);

// Converts zero-terminated 16-bit text to UTF-8 in `out` (emptied first) and
// returns the number of bytes appended. A surrogate pair becomes one 4-byte
// sequence; a lone surrogate becomes U+FFFD, so the result is always valid UTF-8.
int WideToUtf8(const char16_t* text, std::string& out);
// The same for a counted string (stops at an embedded zero unit).
int WideToUtf8(std::u16string_view text, std::string& out);
std::string WideToUtf8(std::u16string_view text);

// Converts UTF-8 to 16-bit text; code points above U+FFFF become surrogate
// pairs, malformed or overlong sequences become U+FFFD.
std::u16string Utf8ToWide(std::string_view text);
