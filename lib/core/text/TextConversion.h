#pragma once
#include <cstddef>
#include <string>

// Conversions between 8-bit text (files, console commands, names) and the
// 16-bit text of the user interface.  8-bit text is taken as the first 256
// code points: one byte per character, no code page.

// Narrows text into buffer, which holds capacity bytes.  Units below 256
// become the byte of the same value.  At the first unit of 256 or more (or
// when the buffer is full) a zero is written there and the result is false:
// the buffer holds the converted prefix.  Otherwise the text is terminated
// and the result is true.
bool ToNarrowString(const char16_t* text, char* buffer, size_t capacity);
// The output is resized to the input's length; on failure it holds the
// converted prefix followed by zeros.
bool ToNarrowString(const std::u16string& text, std::string& out);

// Widens each byte b to the unit b; returns the number of characters.
size_t ToWideString(const char* text, std::u16string& out);
size_t ToWideString(const std::string& text, std::u16string& out);
std::u16string ToWideString(const char* text);
std::u16string ToWideString(const std::string& text);
