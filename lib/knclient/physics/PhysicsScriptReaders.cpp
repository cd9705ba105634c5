/*
 * Reads numbers, switches, names and angles out of script text. DecimalPrefix cuts the leading
 * number from the text and only that piece is converted, so trailing text is ignored and the
 * readers report no errors. The angle readers and ReadOptionalReals build on ReadPhysNumber and
 * inherit its limits.
 */
#include "knclient/physics/PhysicsScriptReaders.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/text/ArgList.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest prefix of text (after blanks) that forms a decimal number:
// sign, digits, fraction, exponent.  Empty when none starts there.
std::string DecimalPrefix(const std::string& text, bool allowFraction) {
    size_t i = 0;
    // The cast matters: std::isspace is undefined for a negative char.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i, ++digits;
    }
    if (allowFraction && i < text.size() && text[i] == '.') {
        size_t j = i + 1;
        size_t fraction = 0;
        while (j < text.size() && IsDigit(text[j])) {
            ++j, ++fraction;
        }
        // A point needs a digit on at least one side: "5." and ".5" are numbers, "." alone is not.
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0) {
        return std::string();
    }
    if (allowFraction && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        // The exponent is taken only when a digit follows it, so "2e+" yields "2" while "2e3x"
        // yields "2e3".
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    return text.substr(start, i - start);
}

}  // namespace

float ReadPhysNumber(const std::string& text) {
    const std::string number = DecimalPrefix(text, true);
    if (number.empty()) {
        return 0.0f;
    }
    // Only decimal text reaches strtod here, so no hexadecimal or named values.
    const double value = std::strtod(number.c_str(), nullptr);
    // Clamped before the cast, because converting a double outside the float range is undefined.
    // The infinity strtod gives on overflow ends here too.
    if (value > FLT_MAX) {
        return FLT_MAX;
    }
    if (value < -FLT_MAX) {
        return -FLT_MAX;
    }
    return static_cast<float>(value);
}

// Stops at a point or exponent: "3.9" reads 3 and "1e3" reads 1.
int32_t ReadPhysInteger(const std::string& text) {
    const std::string number = DecimalPrefix(text, false);
    if (number.empty()) {
        return 0;
    }
    // strtoll saturates by itself, so even a very long run of digits reaches the clamps below with
    // the right sign.
    const long long value = std::strtoll(number.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

// The words are case-sensitive: "True" starts no number and reads as off. So does "0.5", whose
// integer part is 0.
bool ReadPhysSwitch(const std::string& text) {
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    return ReadPhysInteger(text) != 0;
}

StringRef ReadPhysName(const std::string& text) {
    return InternName(text.c_str());
}

int32_t ReadWholeAngle(const std::string& text) {
    const float value = ReadPhysNumber(text);
    // Truncation toward zero, saturated to the integer range.
    if (value >= 2147483647.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(std::trunc(value));
}

float ReadTurnAngle(const std::string& text) {
    const int32_t units = ReadWholeAngle(text);
    return 2.0f * static_cast<float>(units) * 3.14159f * (1.0f / 16384.0f);
}

float ReadDegrees(const std::string& text) {
    return ReadPhysNumber(text) * 3.14159f * 0.0055555557f;
}

void ReadOptionalReals(int firstIndex, const ArgList& tokens, float out[6]) {
    // tokens[0] is the command word, so count is also the index of the last argument.
    const int count = tokens.empty() ? 0 : static_cast<int>(tokens.size()) - 1;
    for (int k = 0; k < 6; ++k) {
        out[k] = 0.0f;
    }
    for (int k = 0; k < 5; ++k) {
        if (count >= firstIndex + k) {
            out[k] = ReadPhysNumber(tokens[static_cast<size_t>(firstIndex + k)]);
        }
    }
    // An exact match, unlike the loop above. With firstIndex 3, eight arguments fill out[5] from
    // tokens[8]; nine leave it 0 though out[0..4] are read.
    if (count == firstIndex + 5) {
        out[5] = ReadPhysNumber(tokens[static_cast<size_t>(firstIndex + 5)]);
    }
}
