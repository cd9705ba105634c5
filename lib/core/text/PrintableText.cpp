/*
 * Appends the bytes one by one, plain or escaped; maxShown counts input bytes, so the shown part
 * can grow to four times that length, and the cut note comes on top.
 */
#include "core/text/PrintableText.h"

#include <cstdio>

std::string PrintableText(std::string_view text, size_t maxShown) {
    const std::string_view shown = text.substr(0, maxShown);
    std::string out;
    out.reserve(shown.size());
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out.push_back(c);
        }
    }
    if (shown.size() < text.size()) {
        out += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}
