#pragma once
#include <cstddef>
#include <string>

// Case folding and word splitting of 16-bit text. Only A to Z and a to z are
// folded; every other unit is kept as it is.
std::u16string ToLowerWide(const std::u16string& text);
std::u16string ToUpperWide(const std::u16string& text);

// Finds the next token of `text` at or after `start`: skips delimiters, then
// takes units up to the next delimiter. Returns false (outputs untouched) when
// only delimiters remain. `next` receives the position of the delimiter that
// ended the token, or std::u16string::npos when the token ran to the end; a
// call from npos returns false. `delimiters` is zero-terminated.
bool NextWideToken(const std::u16string& text, size_t start, size_t& next, std::u16string& token,
                   const char16_t* delimiters);

// The delimiter set of typed text: blank, newline, carriage return, tab.
inline constexpr char16_t kWideBlanks[] = u" \n\r\t";
