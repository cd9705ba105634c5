/*
 * Formats through a heap buffer of the requested size, always at least one byte, and cuts an
 * overlong result instead of refusing it.
 */
#include "core/text/CommandText.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace commandtext {

std::optional<std::string> Format(size_t bufferSize, const char* format, va_list args) {
    std::vector<char> buffer(std::max<size_t>(bufferSize, 1));
    const int written = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    if (written < 0) {
        return std::nullopt;
    }
    // vsnprintf returns the uncut length: ten characters into a buffer of 8 give 7.
    const size_t length = std::min(static_cast<size_t>(written), buffer.size() - 1);
    return std::string(buffer.data(), length);
}

}  // namespace commandtext
