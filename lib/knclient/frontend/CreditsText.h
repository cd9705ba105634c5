#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One line of the credits: its text and its kind.  A line "<heading>text"
// is a heading, "<title>text" a title, "<other>text" none of the three, and
// any other line (also "<" without its closing ">") a name.
struct CreditRow {
    std::u16string credit;
    bool heading = false;
    bool title = false;
    bool name = true;
};

namespace credits_text {

// A line holds at most this many characters; the rest of a longer one is
// skipped.
constexpr size_t kMaxLine = 1023;

// The rows of an 8-bit credits text, one per line.  A text that is empty or
// ends with a line break yields one more blank name row (the last read that
// finds no line).
std::vector<CreditRow> Read(std::span<const uint8_t> bytes);
// The same over UTF-16 (little-endian) text whose first character, the
// byte-order mark, is skipped; an odd last byte is ignored.
std::vector<CreditRow> ReadWide(std::span<const uint8_t> bytes);
// One line (without its break) as a row.
CreditRow ParseLine(std::u16string_view line);

}  // namespace credits_text
