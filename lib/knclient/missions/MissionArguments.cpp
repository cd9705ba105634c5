/*
 * Turns the words of mission lines into numbers, colours and truth values. The number readers skip
 * leading blanks, parse into a local and write the caller's value only on success, so a default
 * set beforehand survives a failure. Parsing stops at the first character that does not fit, so
 * "12abc" reads as 12.
 */
#include <cctype>
#include <charconv>

#include "knclient/missions/MissionManager.h"

// The numbers of mission lines are read the same way whatever the
// program's locale: from_chars knows only the "C" forms.

namespace {
namespace FILE_LOCAL {

const char* SkipBlanks(const std::string& text) {
    const char* at = text.c_str();
    while (*at != '\0' && std::isspace(static_cast<unsigned char>(*at)) != 0) {
        ++at;
    }
    return at;
}

}  // namespace FILE_LOCAL
}  // namespace

bool missionargs::ReadFloat(const std::string& text, float& value) {
    const char* at = FILE_LOCAL::SkipBlanks(text);
    const char* end = text.c_str() + text.size();
    // from_chars does not accept a leading plus sign, so it is stepped over here.
    if (*at == '+') {
        ++at;
    }
    float read = 0.0f;
    const auto result = std::from_chars(at, end, read);
    if (result.ec != std::errc()) {
        return false;
    }
    value = read;
    return true;
}

bool missionargs::ReadUnsigned(const std::string& text, uint32_t& value) {
    const char* at = FILE_LOCAL::SkipBlanks(text);
    const char* end = text.c_str() + text.size();
    if (*at == '+') {
        ++at;
    }
    uint32_t read = 0;
    const auto result = std::from_chars(at, end, read);
    if (result.ec != std::errc()) {
        return false;
    }
    value = read;
    return true;
}

bool missionargs::ReadColour(const std::string& text, uint32_t& value) {
    const char* at = FILE_LOCAL::SkipBlanks(text);
    const char* end = text.c_str() + text.size();
    // from_chars takes no "0x" prefix even in base 16. It is skipped only when a hex digit
    // follows.
    if (at[0] == '0' && (at[1] == 'x' || at[1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(at[2])) != 0) {
        at += 2;
    }
    uint32_t read = 0;
    const auto result = std::from_chars(at, end, read, 16);
    if (result.ec != std::errc()) {
        return false;
    }
    // Keeps the low 24 bits: "0x80FF0000" gives 0xFF0000. More than 32 bits fail above as out of
    // range.
    value = read & 0xFFFFFFu;
    return true;
}

// Exact match only: "TRUE", " 1" and an empty text are all false.
bool missionargs::ReadBool(const std::string& text) {
    return text == "true" || text == "1";
}
