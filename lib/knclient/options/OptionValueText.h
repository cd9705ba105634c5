#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct UIColor;

// The text forms of option values, independent of the process locale.
namespace optiontext {

// The leading decimal number of the text (after blanks); 0 when none.
float ReadFloat(std::string_view text);
// The leading base-10 integer (after blanks), saturated to 32 bits; 0 when
// none.
int32_t ReadInt(std::string_view text);
// Whether all of the text (after blanks) is what ReadInt or ReadFloat
// reads, a finite number within its type: a value a file gives otherwise is
// read all the same, and named.
bool IsWholeInt(std::string_view text);
bool IsFiniteFloat(std::string_view text);
// Six decimals, a point whatever the locale: 1.0 is "1.000000".
std::string FormatFloat(float value);
// "#RRGGBB" in upper case; alpha is not written.
std::string FormatColor(uint32_t argb);
uint32_t ArgbFromColor(const UIColor& color);

}  // namespace optiontext
