/*
 * Converts option values between text and numbers with from_chars and to_chars, so the decimal
 * point does not depend on the locale. The two Read functions take whatever number leads the text
 * and always give a usable result, while the two Is functions run the same kind of parse but
 * require it to use up the text. All four begin with SkipBlanks, so they agree on what may stand
 * before the number.
 */
#include "knclient/options/OptionValueText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "ui/UITypes.h"

namespace optiontext {

namespace {

std::string_view SkipBlanks(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
    text.remove_prefix(at);
    // from_chars accepts a minus sign but no plus, so "+5" would otherwise read as 0.
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace

float ReadFloat(std::string_view text) {
    text = SkipBlanks(text);
    double value = 0.0;
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // The finite test is needed because from_chars also parses "inf" and "nan". The fixed format
    // takes no exponent: "1e3" reads as 1.
    if (result.ec != std::errc() || !std::isfinite(value)) {
        return 0.0f;
    }
    // Converting a double outside float's range is undefined, so it is saturated first.
    if (value > std::numeric_limits<float>::max()) {
        return std::numeric_limits<float>::max();
    }
    if (value < -std::numeric_limits<float>::max()) {
        return -std::numeric_limits<float>::max();
    }
    return static_cast<float>(value);
}

int32_t ReadInt(std::string_view text) {
    text = SkipBlanks(text);
    int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Only numbers beyond 64 bits land here. The value is then left untouched, so the sign has to
    // come from the text.
    if (result.ec == std::errc::result_out_of_range) {
        return !text.empty() && text[0] == '-' ? std::numeric_limits<int32_t>::min()
                                               : std::numeric_limits<int32_t>::max();
    }
    if (result.ec != std::errc()) {
        return 0;
    }
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

bool IsWholeInt(std::string_view text) {
    text = SkipBlanks(text);
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // Parsing straight into 32 bits makes "3000000000" fail here, though ReadInt saturates it;
    // "12abc" fails because the parse stops early.
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool IsFiniteFloat(std::string_view text) {
    text = SkipBlanks(text);
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    return !text.empty() && result.ec == std::errc() && result.ptr == end && std::isfinite(value) &&
           std::abs(value) <= std::numeric_limits<float>::max();
}

std::string FormatFloat(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value),
                                      std::chars_format::fixed, 6);
    if (result.ec != std::errc()) {
        return "0.000000";
    }
    return std::string(buffer, result.ptr);
}

std::string FormatColor(uint32_t argb) {
    // Exactly '#', six digits and the terminator; the masks keep each part to two digits.
    char buffer[8];
    std::snprintf(buffer, sizeof(buffer), "#%02X%02X%02X", (argb >> 16) & 0xFFu,
                  (argb >> 8) & 0xFFu, argb & 0xFFu);
    return buffer;
}

uint32_t ArgbFromColor(const UIColor& color) {
    return (uint32_t{color.a} << 24) | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) |
           uint32_t{color.b};
}

}  // namespace optiontext
