#include "core/text/Utf8.h"

#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {

constexpr char16_t kReplacement = 0xFFFD;

inline bool IsHighSurrogate(uint32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
inline bool IsLowSurrogate(uint32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

void AppendCodePoint(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace FILE_LOCAL
}  // namespace

int EncodeUtf8(char16_t unit, uint8_t* out, int room) {
    if (unit < 0x80) {
        if (room < 1) {
            return 0;
        }
        out[0] = static_cast<uint8_t>(unit);
        return 1;
    }
    if (unit < 0x800) {
        if (room < 2) {
            return 0;
        }
        out[0] = static_cast<uint8_t>(0xC0 | (unit >> 6));
        out[1] = static_cast<uint8_t>(0x80 | (unit & 0x3F));
        return 2;
    }
    if (room < 3) {
        return 0;
    }
    out[0] = static_cast<uint8_t>(0xE0 | (unit >> 12));
    out[1] = static_cast<uint8_t>(0x80 | ((unit >> 6) & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | (unit & 0x3F));
    return 3;
}

int WideToUtf8(std::u16string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        uint32_t cp = text[i];
        if (FILE_LOCAL::IsHighSurrogate(cp) && i + 1 < text.size() &&
            FILE_LOCAL::IsLowSurrogate(text[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (FILE_LOCAL::IsHighSurrogate(cp) || FILE_LOCAL::IsLowSurrogate(cp)) {
            cp = FILE_LOCAL::kReplacement;
        }
        FILE_LOCAL::AppendCodePoint(cp, out);
    }
    return static_cast<int>(out.size());
}

int WideToUtf8(const char16_t* text, std::string& out) {
    return WideToUtf8(text ? std::u16string_view(text) : std::u16string_view(), out);
}

std::string WideToUtf8(std::u16string_view text) {
    std::string out;
    WideToUtf8(text, out);
    return out;
}

std::u16string Utf8ToWide(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        int extra = 0;
        uint32_t cp = 0;
        uint32_t min = 0;
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, cp = lead & 0x1F, min = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, cp = lead & 0x0F, min = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, cp = lead & 0x07, min = 0x10000;
        } else {
            out += FILE_LOCAL::kReplacement;
            ++i;
            continue;
        }
        size_t j = i + 1;
        for (; j < text.size() && j <= i + extra; ++j) {
            const auto c = static_cast<uint8_t>(text[j]);
            if ((c & 0xC0) != 0x80) {
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (j != i + 1 + extra || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += FILE_LOCAL::kReplacement;
            i = j > i + 1 ? j : i + 1;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i = j;
    }
    return out;
}
