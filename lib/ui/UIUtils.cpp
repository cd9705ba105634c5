#include "ui/UIUtils.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// The standard white-space class.
bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

size_t SkipSpace(std::u16string_view text, size_t pos) {
    while (pos < text.size() && IsSpace(text[pos])) {
        ++pos;
    }
    return pos;
}

// Leading white space, an optional minus sign, then at least one unit and
// only units that `accept` takes.
template <class Accept>
bool IsSignedRun(std::u16string_view text, Accept accept) {
    size_t pos = SkipSpace(text, 0);
    if (pos < text.size() && text[pos] == u'-') {
        ++pos;
    }
    if (pos == text.size()) {
        return false;
    }
    for (size_t i = pos; i < text.size(); ++i) {
        if (!accept(text[i])) {
            return false;
        }
    }
    return true;
}

char16_t FoldUnit(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

bool WideEqualsNoCase(std::u16string_view text, std::u16string_view word) {
    if (text.size() != word.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (FoldUnit(text[i]) != FoldUnit(word[i])) {
            return false;
        }
    }
    return true;
}

// The standard integer conversion: leading blanks, an optional sign, then the
// longest run of digits; 0 when there is none.  Saturates at the 32-bit
// limits where the digits run past them.
int32_t IntegerPrefixImpl(std::u16string_view text) {
    size_t pos = SkipSpace(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        value = value * 10 + (text[pos] - u'0');
        if (value > kMax + 1) {
            value = kMax + 1;
        }
    }
    if (negative) {
        return static_cast<int32_t>(-value);
    }
    return static_cast<int32_t>(value > kMax ? kMax : value);
}

// The standard float conversion: leading blanks, then the longest decimal
// number (sign, digits, point, exponent); 0 when there is none.  Values past
// the float range give the largest float of that sign and values below it 0,
// so no property ever holds an infinity.
float FloatPrefixImpl(std::u16string_view text) {
    size_t pos = SkipSpace(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    std::string number;
    // Decimal magnitude of the first significant digit, for the out-of-range
    // case: digits before the point raise it, zeros after the point lower it.
    int64_t magnitude = 0;
    bool significant = false;
    size_t digits = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++digits) {
        number.push_back(static_cast<char>(text[pos]));
        significant = significant || text[pos] != u'0';
        magnitude += significant ? 1 : 0;
    }
    if (pos < text.size() && text[pos] == u'.') {
        number.push_back('.');
        for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos, ++digits) {
            number.push_back(static_cast<char>(text[pos]));
            if (!significant && text[pos] == u'0') {
                --magnitude;
            }
            significant = significant || text[pos] != u'0';
        }
    }
    if (digits == 0) {
        return 0.0f;
    }
    if (pos < text.size() && (text[pos] == u'e' || text[pos] == u'E')) {
        size_t at = pos + 1;
        bool minus = false;
        if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
            minus = text[at] == u'-';
            ++at;
        }
        if (at < text.size() && IsDigit(text[at])) {
            int64_t exponent = 0;
            for (; at < text.size() && IsDigit(text[at]); ++at) {
                exponent = exponent * 10 + (text[at] - u'0');
                if (exponent > 100000) {
                    exponent = 100000;
                }
            }
            magnitude += minus ? -exponent : exponent;
            number += minus ? "e-" : "e";
            number += std::to_string(exponent);
        }
    }
    if (!significant) {
        return negative ? -0.0f : 0.0f;
    }
    constexpr double kMax = std::numeric_limits<float>::max();
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        value = magnitude > 0 ? kMax : 0.0;
    }
    if (value > kMax) {
        value = kMax;
    }
    return static_cast<float>(negative ? -value : value);
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

void Widen(const char* text, std::u16string& out) {
    out.clear();
    for (; *text != '\0'; ++text) {
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*text)));
    }
}

void AppendFloat(float value, std::string& out) {
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    if (error == std::errc()) {
        out.append(buffer, end);
        return;
    }
    // Only a float beyond 10^60 misses the buffer; printf's form is the same.
    char wide[512];
    std::snprintf(wide, sizeof wide, "%0.3f", static_cast<double>(value));
    out += wide;
}

// One of two words (any case) to its value.
template <class T>
bool ParseEitherWord(std::u16string_view text, std::u16string_view first,
                     std::type_identity_t<T> firstValue, std::u16string_view second,
                     std::type_identity_t<T> secondValue, T& out) {
    if (WideEqualsNoCase(text, first)) {
        out = firstValue;
        return true;
    }
    if (WideEqualsNoCase(text, second)) {
        out = secondValue;
        return true;
    }
    return false;
}

// "x,y": each side takes its leading number.
template <class Pair, class Prefix>
bool ParseCommaPair(std::u16string_view text, Pair& out, Prefix prefix) {
    const size_t comma = text.find(u',');
    if (comma == std::u16string_view::npos) {
        return false;
    }
    out.x = prefix(text.substr(0, comma));
    out.y = prefix(text.substr(comma + 1));
    return true;
}

}  // namespace

namespace UIUtils {

int32_t IntegerPrefix(std::u16string_view text) {
    return IntegerPrefixImpl(text);
}

float FloatPrefix(std::u16string_view text) {
    return FloatPrefixImpl(text);
}

bool ParseBoolean(std::u16string_view text, bool& out) {
    return ParseEitherWord(text, u"true", true, u"false", false, out);
}

bool ParseLong(std::u16string_view text, int32_t& out) {
    if (!IsSignedRun(text, IsDigit)) {
        return false;
    }
    out = IntegerPrefix(text);
    return true;
}

bool ParseInteger(std::u16string_view text, int32_t& out) {
    return ParseLong(text, out);
}

bool ParseFloat(std::u16string_view text, float& out) {
    if (!IsSignedRun(text, [](char16_t c) { return IsDigit(c) || c == u'.'; })) {
        return false;
    }
    out = FloatPrefix(text);
    return true;
}

bool ParseHex(std::u16string_view text, uint32_t& out) {
    size_t pos = SkipSpace(text, 0);
    if (pos == text.size()) {
        return false;
    }
    uint32_t value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = HexDigit(text[pos]);
        value = value * 16u + static_cast<uint32_t>(digit < 0 ? 0 : digit);
    }
    out = value;
    return true;
}

bool ParsePoint(std::u16string_view text, UIPoint& out) {
    return ParseCommaPair(text, out, IntegerPrefix);
}

bool ParseFloatPair(std::u16string_view text, UIFloatPoint& out) {
    return ParseCommaPair(text, out, FloatPrefix);
}

bool ParseRect(std::u16string_view text, UIRect& out) {
    size_t commas[3];
    size_t from = 0;
    for (size_t& comma : commas) {
        comma = text.find(u',', from);
        if (comma == std::u16string_view::npos) {
            return false;
        }
        from = comma + 1;
    }
    out.left = IntegerPrefix(text.substr(0, commas[0]));
    out.top = IntegerPrefix(text.substr(commas[0] + 1, commas[1] - commas[0] - 1));
    out.right = IntegerPrefix(text.substr(commas[1] + 1, commas[2] - commas[1] - 1));
    out.bottom = IntegerPrefix(text.substr(commas[2] + 1));
    return true;
}

bool ParseFloatPointList(std::u16string_view text, UIFloatPointList& out) {
    constexpr size_t kMaxCommas = 127;
    std::vector<size_t> commas;
    for (size_t pos = text.find(u',');
         pos != std::u16string_view::npos && commas.size() < kMaxCommas;
         pos = text.find(u',', pos + 1)) {
        commas.push_back(pos);
    }
    out.clear();
    if (commas.size() % 2 == 0) {
        return false;
    }
    const size_t points = (commas.size() + 1) / 2;
    for (size_t i = 0; i < points; ++i) {
        const size_t begin = i == 0 ? 0 : commas[2 * i - 1] + 1;
        // The last pair runs to the end: its y stops at the next comma.
        const size_t end = 2 * i + 1 < commas.size() ? commas[2 * i + 1] : text.size();
        UIFloatPoint point;
        if (!ParseFloatPair(text.substr(begin, end - begin), point)) {
            out.clear();
            return false;
        }
        out.push_back(point);
    }
    return true;
}

bool ParseColor(std::u16string_view text, UIColor& out) {
    size_t pos = SkipSpace(text, 0);
    if (pos >= text.size() || text[pos] != u'#') {
        return false;
    }
    ++pos;
    uint8_t bytes[3];
    for (uint8_t& byte : bytes) {
        if (pos + 2 > text.size()) {
            return false;
        }
        const int high = HexDigit(text[pos]);
        const int low = HexDigit(text[pos + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        byte = static_cast<uint8_t>(high * 16 + low);
        pos += 2;
    }
    if (SkipSpace(text, pos) != text.size()) {
        return false;
    }
    out = UIColor(bytes[0], bytes[1], bytes[2], 255);
    return true;
}

bool ParseOrientation(std::u16string_view text, int32_t& out) {
    return ParseEitherWord(text, u"horizontal", kUIHorizontal, u"vertical", kUIVertical, out);
}

bool FormatBoolean(bool value, std::u16string& out) {
    out = value ? u"true" : u"false";
    return true;
}

bool FormatLong(int32_t value, std::u16string& out) {
    Widen(std::to_string(value).c_str(), out);
    return true;
}

bool FormatInteger(int32_t value, std::u16string& out) {
    return FormatLong(value, out);
}

bool FormatFloat(float value, std::u16string& out) {
    std::string text;
    AppendFloat(value, text);
    Widen(text.c_str(), out);
    return true;
}

bool FormatPoint(const UIPoint& value, std::u16string& out) {
    Widen((std::to_string(value.x) + "," + std::to_string(value.y)).c_str(), out);
    return true;
}

bool FormatFloatPair(const UIFloatPoint& value, std::u16string& out) {
    std::string text;
    AppendFloat(value.x, text);
    text.push_back(',');
    AppendFloat(value.y, text);
    Widen(text.c_str(), out);
    return true;
}

bool FormatRect(const UIRect& value, std::u16string& out) {
    Widen((std::to_string(value.left) + "," + std::to_string(value.top) + "," +
           std::to_string(value.right) + "," + std::to_string(value.bottom))
              .c_str(),
          out);
    return true;
}

bool FormatFloatPointList(const UIFloatPointList& value, std::u16string& out) {
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        if (i > 0) {
            text.push_back(',');
        }
        AppendFloat(value[i].x, text);
        text.push_back(',');
        AppendFloat(value[i].y, text);
    }
    Widen(text.c_str(), out);
    return true;
}

bool FormatColor(const UIColor& value, std::u16string& out) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", value.r, value.g, value.b);
    Widen(buffer, out);
    return true;
}

bool FormatOrientation(int32_t value, std::u16string& out) {
    out = value == kUIVertical ? u"Vertical" : u"Horizontal";
    return true;
}

int CompareNoCase(std::string_view a, std::string_view b) {
    // Every property and tag lookup of the markup compares names here, so the
    // loop keeps to plain bytes and calls nothing.
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    const auto* pa = reinterpret_cast<const unsigned char*>(a.data());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.data());
    for (size_t i = 0; i < common; ++i) {
        unsigned ca = pa[i];
        unsigned cb = pb[i];
        if (ca == cb) {
            continue;
        }
        ca += (ca - 'A' < 26u) ? 'a' - 'A' : 0u;
        cb += (cb - 'A' < 26u) ? 'a' - 'A' : 0u;
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

bool CompareNoCaseRange(std::u16string_view text, std::string_view narrow, size_t position,
                        size_t count) {
    if (position >= text.size() || position >= narrow.size() || count > text.size() - position ||
        count > narrow.size() - position) {
        return false;
    }
    auto fold = [](uint32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    for (size_t i = position; i < position + count; ++i) {
        if (fold(text[i]) != fold(static_cast<unsigned char>(narrow[i]))) {
            return false;
        }
    }
    return true;
}

std::u16string NarrowToWide(std::string_view text) {
    std::u16string out(text.size(), u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        out[i] = static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(text[i])));
    }
    return out;
}

std::string WideToNarrow(std::u16string_view text) {
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        out[i] = static_cast<char>(static_cast<unsigned char>(text[i] & 0xFF));
    }
    return out;
}

std::u16string& TrimWhitespace(std::u16string& text) {
    auto blank = [](char16_t c) { return c == u' ' || c == u'\n' || c == u'\t'; };
    size_t end = text.size();
    while (end > 0 && blank(text[end - 1])) {
        --end;
    }
    size_t begin = 0;
    while (begin < end && blank(text[begin])) {
        ++begin;
    }
    text = text.substr(begin, end - begin);
    return text;
}

}  // namespace UIUtils

namespace {

// Up to eight bytes of the name from `from`, zero-padded, with every byte's
// 0x20 bit set: A-Z fold onto a-z (other bytes may meet others too, which
// only costs a comparison).
uint64_t FoldedWord(std::string_view name, size_t from) {
    const size_t count = std::min<size_t>(8, name.size() - from);
    const char* bytes = name.data() + from;
    uint64_t word = 0;
    if (count == 8) {
        std::memcpy(&word, bytes, 8);
        return word | 0x2020202020202020ull;
    }
    for (size_t i = 0; i < count; ++i) {
        word |= uint64_t{static_cast<unsigned char>(bytes[i]) | 0x20u} << (8 * i);
    }
    return word;
}

bool EqualNoCaseSameSize(const char* a, const char* b, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        unsigned ca = static_cast<unsigned char>(a[i]);
        unsigned cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) {
            ca += (ca - 'A' < 26u) ? 'a' - 'A' : 0u;
            cb += (cb - 'A' < 26u) ? 'a' - 'A' : 0u;
            if (ca != cb) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

uint32_t UINameIndex::Hash(std::string_view name) {
    // The size with the first and the last eight bytes, folded: property
    // names differ there, and a lookup costs two loads instead of a step per
    // byte (every property a markup load sets goes through here once per
    // class of the object's chain).
    const uint64_t head = FoldedWord(name, 0);
    const uint64_t tail = name.size() > 8 ? FoldedWord(name, name.size() - 8) : 0;
    uint64_t h = (head * 0x9E3779B97F4A7C15ull) ^ (tail + name.size());
    h *= 0xC2B2AE3D27D4EB4Full;
    return static_cast<uint32_t>(h >> 32);
}

void UINameIndex::Add(std::string_view name, uint32_t value) {
    if (Find(name) != kNone) {
        return;
    }
    if ((mCount + 1) * 2 > mSlots.size()) {
        Grow();
    }
    const uint32_t hash = Hash(name);
    const size_t mask = mSlots.size() - 1;
    size_t at = hash & mask;
    while (mSlots[at].data != nullptr) {
        at = (at + 1) & mask;
    }
    // An empty name still needs a non-null marker.
    mSlots[at] = {name.data() != nullptr ? name.data() : "", static_cast<uint32_t>(name.size()),
                  value, hash};
    ++mCount;
}

uint32_t UINameIndex::Find(std::string_view name) const {
    if (mSlots.empty()) {
        return kNone;
    }
    const uint32_t hash = Hash(name);
    const size_t mask = mSlots.size() - 1;
    for (size_t at = hash & mask; mSlots[at].data != nullptr; at = (at + 1) & mask) {
        const Slot& slot = mSlots[at];
        if (slot.hash == hash && slot.size == name.size() &&
            EqualNoCaseSameSize(slot.data, name.data(), name.size())) {
            return slot.value;
        }
    }
    return kNone;
}

void UINameIndex::Grow() {
    std::vector<Slot> old = std::move(mSlots);
    mSlots.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    const size_t mask = mSlots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.data == nullptr) {
            continue;
        }
        size_t at = slot.hash & mask;
        while (mSlots[at].data != nullptr) {
            at = (at + 1) & mask;
        }
        mSlots[at] = slot;
    }
}
