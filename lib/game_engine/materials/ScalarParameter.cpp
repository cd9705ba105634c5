#include "game_engine/materials/ScalarParameter.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/math/CRandom.h"
#include "core/math/RandomFraction.h"

namespace engine3d {

namespace {

// 1 / 32767 and 2 / 32767 as the single-precision constants of the sampler.
constexpr float kInverseMax = 3.0518509e-5f;
constexpr float kTwiceInverseMax = 6.1037019e-5f;

CRandom& ParseSeedGenerator() {
    static CRandom generator(0);
    return generator;
}

int32_t StepRandomState(int32_t& state) {
    CRandom generator(static_cast<uint32_t>(state));
    const int32_t output = generator.Next();
    state = static_cast<int32_t>(generator.GetState());
    return output;
}

// A decimal number at `text` (leading blanks, optional sign, digits with an
// optional point and fraction, optional exponent) as far as it goes. Unlike
// strtod it ignores the locale and reads no "inf", "nan" or hexadecimal forms,
// which no content file means. Returns the first character after it, or
// null when no number starts there.
const char* ReadNumber(const char* text, float* out) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    const char* start = p;
    if (*p == '+' || *p == '-') {
        ++p;
    }
    int digits = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        ++p, ++digits;
    }
    if (*p == '.') {
        ++p;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            ++p, ++digits;
        }
    }
    if (digits == 0) {
        return nullptr;
    }
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-') {
            ++e;
        }
        if (std::isdigit(static_cast<unsigned char>(*e))) {
            while (std::isdigit(static_cast<unsigned char>(*e))) {
                ++e;
            }
            p = e;
        }
    }
    const char* first = *start == '+' ? start + 1 : start;
    double number = 0.0;
    const auto result = std::from_chars(first, p, number);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond double range: the nearest limit of the sign, as strtod gives.
        number = *start == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    *out = static_cast<float>(number);
    return p;
}

}  // namespace

void ScalarParameter::Reset() {
    *this = ScalarParameter();
}

int ScalarParameter::ParseText(const char* text, const char** end, float* value, float* spread,
                               float* minimum, float* maximum, bool* uniform) {
    *minimum = kNoMinimum;
    *maximum = kNoMaximum;
    *uniform = false;
    *spread = 0.0f;
    if (*text == '!') {
        *uniform = true;
        ++text;
    }
    const char* p = ReadNumber(text, value);
    if (p == nullptr) {
        *value = 0.0f;
        *end = text;
        return 0;
    }
    *end = p;
    if (*p != ':') {
        return 1;
    }
    const char* afterSpread = ReadNumber(p + 1, spread);
    if (afterSpread == nullptr) {
        *spread = 0.0f;
        return 1;  // ends at the ':'
    }
    *end = afterSpread;
    if (*afterSpread != '[' && *afterSpread != '<') {
        return 2;
    }
    // An empty bound reads nothing and stays "none" (strtod would have given
    // 0 and an unclosed range would then have kept a bound of 0).
    const char* q = afterSpread + 1;
    const char* afterMinimum = ReadNumber(q, minimum);
    if (afterMinimum == nullptr) {
        afterMinimum = q;
    }
    if (*afterMinimum != ',' && *afterMinimum != ':') {
        return 2;
    }
    q = afterMinimum + 1;
    const char* afterMaximum = ReadNumber(q, maximum);
    if (afterMaximum == nullptr) {
        afterMaximum = q;
    }
    if (*afterMaximum != ']' && *afterMaximum != '>') {
        return 2;
    }
    *end = afterMaximum + 1;
    return 4;
}

const char* ScalarParameter::Parse(const char* text) {
    flags = 0;
    const char* end = text;
    bool uniform = false;
    ParseText(text, &end, &value, &spread, &minimum, &maximum, &uniform);
    if (value != 0.0f) {
        flags |= kHasValue;
    }
    if (spread != 0.0f) {
        flags |= kHasSpread;
    }
    if (minimum != kNoMinimum) {
        flags |= kHasMinimum;
    }
    if (maximum != kNoMaximum) {
        flags |= kHasMaximum;
    }
    if (uniform) {
        flags |= kUniform;
    }
    last = value;
    seed = ParseSeedGenerator().Next();
    return end;
}

float ScalarParameter::Evaluate(int32_t& seedState) {
    if ((flags & kHasSpread) == 0) {
        return value;
    }
    float deviation;
    if ((flags & kUniform) != 0) {
        const float r = static_cast<float>(RandomFractionGenerator().Next());
        deviation = r * spread * kInverseMax - spread * 0.5f;
    } else {
        float g;
        if ((flags & kDeviateCached) != 0) {
            g = cachedDeviate;
            flags &= ~kDeviateCached;
        } else {
            float u1, u2, s;
            do {  // Marsaglia's polar method
                u1 = static_cast<float>(StepRandomState(seedState)) * kTwiceInverseMax - 1.0f;
                u2 = static_cast<float>(StepRandomState(seedState)) * kTwiceInverseMax - 1.0f;
                s = u1 * u1 + u2 * u2;
                // s = 0 would give log(0); the reference method draws again.
            } while (s >= 1.0f || s == 0.0f);
            const float f = std::sqrt(-2.0f * std::log(s) / s);
            deviate = u1 * f;
            cachedDeviate = u2 * f;
            flags |= kDeviateCached;
            g = deviate;
        }
        deviation = g * spread;
    }
    float result = value + deviation;
    if ((flags & kHasMinimum) != 0 && result < minimum) {
        result = minimum;
    }
    if ((flags & kHasMaximum) != 0 && result > maximum) {
        result = maximum;
    }
    last = result;
    return result;
}

void ScalarParameter::Restart() {
    seed = 0;
    last = 0.0f;
    flags &= ~kDeviateCached;
}

void ScalarParameter::Format(std::string& out) const {
    const char* prefix = (flags & kUniform) != 0 ? "!" : "";
    char text[256];
    if ((flags & (kHasMinimum | kHasMaximum)) != 0) {
        std::snprintf(text, sizeof text, "%s%0.3f:%0.3f<%0.3f:%0.3f>", prefix, value, spread,
                      minimum, maximum);
    } else if ((flags & kHasSpread) != 0) {
        std::snprintf(text, sizeof text, "%s%0.3f:%0.3f", prefix, value, spread);
    } else {
        std::snprintf(text, sizeof text, "%s%0.3f", prefix, value);
    }
    out = text;
}

float UnitRandom() {
    return static_cast<float>(RandomFractionGenerator().Next()) * kInverseMax;
}

}  // namespace engine3d
