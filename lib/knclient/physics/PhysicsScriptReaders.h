#pragma once
#include <cstdint>
#include <string>

#include "core/text/StringRef.h"

class ArgList;

// The value readers of the phys_ language.  Numbers are decimal only: "0x10",
// "inf" and "nan" read 0 (a leading "0" then a stop), text that does not
// start a number reads 0, and a value beyond the float range reads as the
// largest float of its sign.
float ReadPhysNumber(const std::string& text);
// Decimal integer, saturated to 32 bits.
int32_t ReadPhysInteger(const std::string& text);
// Exactly "true" or "false"; anything else is a decimal integer, on unless 0.
bool ReadPhysSwitch(const std::string& text);
StringRef ReadPhysName(const std::string& text);
// A number truncated to whole angle units (16,384 a turn).
int32_t ReadWholeAngle(const std::string& text);
// Whole angle units as radians: 2 n 3.14159 / 16384.
float ReadTurnAngle(const std::string& text);
// Degrees as radians: the number times 3.14159 times 0.0055555557.
float ReadDegrees(const std::string& text);

// The optional reals after a command's fixed arguments: out[k] (k = 0..4) is
// tokens[firstIndex + k] when the argument count (tokens after the command
// word) is at least firstIndex + k; out[5] only when the count is exactly
// firstIndex + 5.  Unread outputs are 0.
void ReadOptionalReals(int firstIndex, const ArgList& tokens, float out[6]);
