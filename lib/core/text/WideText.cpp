/*
 * Folds letter case on copies of 16-bit strings and splits a string into tokens, with the caller
 * carrying the position from one call to the next.
 */
#include "core/text/WideText.h"

std::u16string ToLowerWide(const std::u16string& text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c + (u'a' - u'A'));
        }
    }
    return out;
}

std::u16string ToUpperWide(const std::u16string& text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - (u'a' - u'A'));
        }
    }
    return out;
}

bool NextWideToken(const std::u16string& text, size_t start, size_t& next, std::u16string& token,
                   const char16_t* delimiters) {
    const std::u16string_view delims(delimiters ? delimiters : u"");
    const size_t first = text.find_first_not_of(delims, start);
    if (first == std::u16string::npos) {
        return false;
    }
    // When the token runs to the end, end is npos; handed back as start, it makes
    // find_first_not_of fail and ends the caller's loop.
    const size_t end = text.find_first_of(delims, first);
    token.assign(text, first, end == std::u16string::npos ? std::u16string::npos : end - first);
    next = end;
    return true;
}
